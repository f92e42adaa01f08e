#pragma once
// What the frame-rate overlay shows about the machine, read in one go from
// the platform (engine/SystemInfo.h, the display). Tests hand the overlay a
// source of their own.

#include <cstdint>
#include <string>

namespace game {

struct DeviceInfo {
    std::uint64_t reservedBytes = 0;
    std::uint64_t allocatedBytes = 0;
    std::string operatingSystem;
    std::string platform;
    std::string processorType;
    int processorCount = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceVersion;
    std::string graphicsApi;
    int graphicsShaderLevel = 0;
    int graphicsMemoryMB = 0;
    int systemMemoryMB = 0;
    int resolutionWidth = 0;
    int resolutionHeight = 0;
    int refreshRate = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    float dpi = 0.0f;
    std::string deviceModel;
};

using DeviceInfoSource = DeviceInfo (*)();

// The machine this runs on.
DeviceInfo ReadDeviceInfo();

} // namespace game
