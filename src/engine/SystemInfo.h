#pragma once
// What the machine says about itself, for the diagnostics read-out: the
// allocator's memory, the system, the processor, the graphics device, the
// display. Each answer is read when asked (the graphics strings once, from
// the renderer's context); what the machine does not tell is "N/A" or 0.

#include <cstdint>
#include <string>

namespace engine::SystemInfo {

// Bytes the allocator holds from the system and bytes handed out of them.
struct AllocatorMemory {
    std::uint64_t reservedBytes = 0;
    std::uint64_t allocatedBytes = 0;
};
AllocatorMemory Allocator();

// "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64 x86_64": the distribution's
// name and the kernel.
std::string OperatingSystem();
// The processor's model name.
std::string ProcessorType();
int ProcessorCount();
// Megabytes of system memory.
int SystemMemoryMB();

// The graphics device's name, version and API from the renderer's context;
// "N/A" for the software renderer and headless runs.
std::string GraphicsDeviceName();
std::string GraphicsDeviceVersion();
std::string GraphicsApi();
// The shading language version as two digits (4.60 → 46); 0 when unknown.
int GraphicsShaderLevel();
// Megabytes of video memory; 0 when the driver does not say.
int GraphicsMemoryMB();

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};
// The display's current mode (the window's display; zeros without one).
DisplayMode CurrentResolution();

// The machine's product name, "N/A" when it does not say.
std::string DeviceModel();

} // namespace engine::SystemInfo
