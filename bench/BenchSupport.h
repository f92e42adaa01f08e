#pragma once
// What the frame benchmarks share: a clean headless engine, an offscreen
// display, and the timed loop of one engine frame per iteration with its heap
// allocations counted.

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// No objects, no assets, headless, nothing drawn.
void StartHeadlessEngine();
// Opens the offscreen display with the software renderer, once per process.
bool OpenOffscreenDisplay(int width, int height);
// The offscreen display at exactly this size: reopened when it has another.
bool OffscreenDisplayOfSize(int width, int height);
// Runs `count` frames untimed, so first-frame work and list growth are done.
void WarmUp(int count = 3, const std::function<void()>& beforeFrame = {});
// One frame per iteration (after `beforeFrame`, timed too); sets the
// "allocs_per_frame" counter and returns the number of frames run.
std::uint64_t TimeFrames(benchmark::State& state, const std::function<void()>& beforeFrame = {});
// A counter of nanoseconds per item per frame.
benchmark::Counter PerItem(int items, std::uint64_t frames);
// What the frame holds, in megabytes: sprite pixels, the software renderer's
// prepared pictures, sound samples, and the process's resident memory now
// and at its peak (over every benchmark run so far in this process).
void SetMemoryCounters(benchmark::State& state);

} // namespace bench
