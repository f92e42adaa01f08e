// Test entry point: engine and game types registered, quiet stderr, headless.

#include "app/GameTypes.h"
#include "engine/Core.h"
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Engine::SetHeadless(true);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    app::RegisterAllTypes();
    const int result = RUN_ALL_TESTS();
    engine::Engine::Reset();
    engine::AudioDevice::Close();
    return result;
}
