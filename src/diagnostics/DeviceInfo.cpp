/*
 * Fills one DeviceInfo with a snapshot of the allocator, system, graphics, screen and device
 * values, asking the engine anew on each call and caching nothing.
 */
#include "DeviceInfo.h"

#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/SystemInfo.h"

namespace game {

DeviceInfo ReadDeviceInfo() {
    namespace System = engine::SystemInfo;
    DeviceInfo info;
    // Both byte counts come from this single reading, so they belong to the same moment.
    const System::AllocatorMemory memory = System::Allocator();
    info.reservedBytes = memory.reservedBytes;
    info.allocatedBytes = memory.allocatedBytes;
    info.operatingSystem = System::OperatingSystem();
    info.platform = engine::Application::Platform();
    info.processorType = System::ProcessorType();
    info.processorCount = System::ProcessorCount();
    info.graphicsDeviceName = System::GraphicsDeviceName();
    info.graphicsDeviceVersion = System::GraphicsDeviceVersion();
    info.graphicsApi = System::GraphicsApi();
    info.graphicsShaderLevel = System::GraphicsShaderLevel();
    info.graphicsMemoryMB = System::GraphicsMemoryMB();
    info.systemMemoryMB = System::SystemMemoryMB();
    const System::DisplayMode mode = System::CurrentResolution();
    info.resolutionWidth = mode.width;
    info.resolutionHeight = mode.height;
    info.refreshRate = mode.refreshRate;
    // Without an open display the window size and dpi keep their zero defaults, while the
    // resolution above is filled in either way.
    if (engine::Display::IsOpen()) {
        info.windowWidth = engine::Display::Width();
        info.windowHeight = engine::Display::Height();
        info.dpi = engine::Display::Dpi();
    }
    info.deviceModel = System::DeviceModel();
    return info;
}

} // namespace game
