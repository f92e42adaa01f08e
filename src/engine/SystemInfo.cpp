/*
 * Gathers facts about the host from glibc, Linux's text files, SDL and the current OpenGL context.
 * The text-file answers mostly go through one key lookup, which returns nothing when the file or
 * the key is absent, and the caller then supplies its own fallback. The graphics getters share one
 * set of strings that is filled on first use and kept for the rest of the run, so the first of
 * those calls has to come after the renderer has made its context current. Memory and display mode
 * are queried afresh on each call.
 */
#include "SystemInfo.h"

#include "Display.h"
#include "Engine.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/utsname.h>

#include <fstream>
#include <optional>

namespace engine::SystemInfo {

namespace {

constexpr const char* kUnknown = "N/A";

// Cuts the end first, then skips forward from the start; text made only of blanks comes back
// empty.
std::string Trimmed(std::string text) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; };
    while (!text.empty() && !notSpace(text.back())) {
        text.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size() && !notSpace(text[start])) {
        ++start;
    }
    return text.substr(start);
}

// The value of `key` in a "key=value" or "key : value" file, first match.
std::optional<std::string> ValueInFile(const char* path, const std::string& key, char separator) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        // Only the first separator splits the line, so a value may contain the separator itself.
        // Keys are compared trimmed because /proc/cpuinfo pads them with tabs before the colon.
        const std::size_t at = line.find(separator);
        if (at == std::string::npos || Trimmed(line.substr(0, at)) != key) {
            continue;
        }
        std::string value = Trimmed(line.substr(at + 1));
        // The length check matters for a value that is a lone quote: it is both front and back,
        // and size() - 2 would wrap around.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

struct GraphicsStrings {
    std::string name = kUnknown;
    std::string version = kUnknown;
    std::string api = kUnknown;
    int shaderLevel = 0;
};

// Asked once: the strings come from the OpenGL context the renderer made
// current on this thread, looked up through SDL so the engine needs no GL library.
const GraphicsStrings& Graphics() {
    static std::optional<GraphicsStrings> strings;
    if (strings) {
        return *strings;
    }
    GraphicsStrings found;
    // The checks run left to right, so the display is not asked in a headless run and GL is not
    // touched unless an OpenGL renderer has a context on this thread.
    if (!Engine::Headless() && Display::IsOpen() && Display::RendererName().starts_with("opengl") &&
        SDL_GL_GetCurrentContext() != nullptr) {
        using GetString = const unsigned char* (*)(unsigned int);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kVendor = 0x1F00, kRenderer = 0x1F01, kVersion = 0x1F02, kShading = 0x8B8C;
        // A missing entry point or a null answer both become an empty string, since building a
        // std::string from null is undefined.
        const auto text = [&](unsigned int which) -> std::string {
            const unsigned char* value = getString != nullptr ? getString(which) : nullptr;
            return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        if (const std::string renderer = text(kRenderer); !renderer.empty()) {
            const std::string vendor = text(kVendor);
            found.name = vendor.empty() ? renderer : renderer + " (" + vendor + ")";
            found.version = text(kVersion);
            found.api = "OpenGL";
            // "4.60 …" → 46
            const std::string shading = text(kShading);
            // Takes the major digit and the first minor digit, so "3.30" gives 3 * 10 + 3 = 33.
            // Text that does not start with digit, dot, digit, as on OpenGL ES, leaves the level
            // at 0.
            if (shading.size() >= 3 && shading[0] >= '0' && shading[0] <= '9' && shading[1] == '.' &&
                shading[2] >= '0' && shading[2] <= '9') {
                found.shaderLevel = (shading[0] - '0') * 10 + (shading[2] - '0');
            }
        }
    }
    // A failed look-up is stored too, so later calls return the same "N/A" strings without asking
    // again.
    strings = found;
    return *strings;
}

} // namespace

AllocatorMemory Allocator() {
    // glibc counts blocks it maps directly (hblkhd) outside both arena and uordblks. They are held
    // and in use at once, so they are added to both sums.
    const struct mallinfo2 info = mallinfo2();
    return {static_cast<std::uint64_t>(info.arena) + info.hblkhd,
            static_cast<std::uint64_t>(info.uordblks) + info.hblkhd};
}

std::string OperatingSystem() {
    std::string name = ValueInFile("/etc/os-release", "PRETTY_NAME", '=').value_or("Linux");
    struct utsname system {};
    if (uname(&system) == 0) {
        name += std::string(" ") + system.release + " " + system.machine;
    }
    return name;
}

std::string ProcessorType() {
    // The processor stays the same while the game runs, and /proc/cpuinfo is
    // long (and slow to read) on a machine of many cores: read once.
    static const std::string type = ValueInFile("/proc/cpuinfo", "model name", ':').value_or(kUnknown);
    return type;
}

int ProcessorCount() { return SDL_GetCPUCount(); }

int SystemMemoryMB() { return SDL_GetSystemRAM(); }

std::string GraphicsDeviceName() { return Graphics().name; }
std::string GraphicsDeviceVersion() { return Graphics().version; }
std::string GraphicsApi() { return Graphics().api; }
int GraphicsShaderLevel() { return Graphics().shaderLevel; }
// No portable GL query answers this; drivers that have one name it in their own extensions.
int GraphicsMemoryMB() { return 0; }

DisplayMode CurrentResolution() {
    SDL_DisplayMode mode{};
    // Without SDL's video subsystem, or when the query for display 0 fails, the result is all
    // zeros.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(0, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h, mode.refresh_rate};
}

std::string DeviceModel() {
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::string line;
    if (std::getline(file, line) && !Trimmed(line).empty()) {
        return Trimmed(line);
    }
    return kUnknown;
}

} // namespace engine::SystemInfo
