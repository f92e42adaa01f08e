/*
 * Sets up the engine and times its frames for the benchmarks. A benchmark typically starts the
 * headless engine, builds its scene, runs WarmUp and then TimeFrames, and hands the returned frame
 * count to PerItem. Both loops advance the engine by the same fixed step, so the timed frames
 * carry on from the warmed-up state.
 */
#include "BenchSupport.h"

#include "engine/Core.h"
#include "engine/Display.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/internal/PreparedPictures.h"
#include "engine/render/internal/SpritePixels.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace bench {

void StartHeadlessEngine() {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    engine::Engine::SetRenderEnabled(false);
}

bool OpenOffscreenDisplay(int width, int height) {
    // An open display is accepted whatever its size; OffscreenDisplayOfSize closes one that does
    // not match before coming here.
    if (engine::Display::IsOpen()) {
        return true;
    }
    // Both must be set before SDL's video starts. The 0 keeps a driver already chosen in the
    // environment, while the 1 forces acceleration off.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    engine::Display::Options options;
    options.width = width;
    options.height = height;
    options.headless = true;
    // Open returns an error text, so empty means success.
    return engine::Display::Open(options).empty();
}

bool OffscreenDisplayOfSize(int width, int height) {
    if (engine::Display::IsOpen() &&
        (engine::Display::Width() != width || engine::Display::Height() != height)) {
        engine::Display::Close();
    }
    return OpenOffscreenDisplay(width, height);
}

void WarmUp(int count, const std::function<void()>& beforeFrame) {
    for (int i = 0; i < count; ++i) {
        if (beforeFrame) {
            beforeFrame();
        }
        engine::Engine::Frame(kFrameSeconds, kFrameSeconds);
    }
}

std::uint64_t TimeFrames(benchmark::State& state, const std::function<void()>& beforeFrame) {
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // Opened and read inside the iteration, so allocations the benchmark loop makes between
        // frames stay out. Count() is process-wide: other threads' allocations during the frame
        // are included.
        AllocationScope scope;
        if (beforeFrame) {
            beforeFrame();
        }
        engine::Engine::Frame(kFrameSeconds, kFrameSeconds);
        allocations += scope.Count();
        frames++;
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    return frames;
}

void SetMemoryCounters(benchmark::State& state) {
    constexpr double kMegabyte = 1e6;
    state.counters["sprite_pixels_MB"] = static_cast<double>(engine::SpritePixels::HeldBytes()) / kMegabyte;
    state.counters["pictures_MB"] =
        static_cast<double>(engine::render::PreparedPictures::CurrentStats().bytes) / kMegabyte;
    state.counters["clip_samples_MB"] = static_cast<double>(engine::AudioClip::HeldBytes()) / kMegabyte;
    // The kernel's own figures, in kB.
    std::ifstream status("/proc/self/status");
    // For "VmRSS: 2048 kB", atof skips the blanks and stops at the unit, giving 2048 * 1024 / 1e6,
    // about 2.1 MB. Where the file cannot be opened, the loop does not run and these two counters
    // are left unset.
    for (std::string line; std::getline(status, line);) {
        for (const auto& [field, counter] :
             {std::pair{"VmRSS:", "rss_MB"}, std::pair{"VmHWM:", "peak_rss_MB"}}) {
            if (line.rfind(field, 0) == 0) {
                state.counters[counter] = std::atof(line.c_str() + std::strlen(field)) * 1024.0 / kMegabyte;
            }
        }
    }
}

// The rate is items times frames per second, and inverting it gives seconds per item per frame:
// 100 items over 600 frames in 0.06 s is a million a second, so 1 microsecond each.
benchmark::Counter PerItem(int items, std::uint64_t frames) {
    return benchmark::Counter(static_cast<double>(items) * static_cast<double>(frames),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace bench
