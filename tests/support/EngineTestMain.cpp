// Entry point of the engine's test programs: the engine's types registered
// (no game types: the engine's tests stand without the game), quiet stderr,
// headless.

#include "engine/umbrella/EngineModules.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Engine::SetHeadless(true);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::RegisterEngineModules();
    const int result = RUN_ALL_TESTS();
    engine::Engine::Reset();
    engine::AudioDevice::Close();
    return result;
}
