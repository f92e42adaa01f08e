// Benchmark entry point: the audio device some benchmarks open is closed at
// the end, as the game does when it quits.

#include "engine/Core.h"
#include "engine/audio/AudioDevice.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Engine::Reset();
    engine::AudioDevice::Close();
    return 0;
}
