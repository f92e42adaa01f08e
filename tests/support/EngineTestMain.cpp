// Entry point of the engine's test programs: the engine's types registered
// (no game types: the engine's tests stand without the game), quiet stderr,
// headless.

#include "engine/Core.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Engine::SetHeadless(true);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterInputTypes();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterTweenTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterParticleTypes();
    const int result = RUN_ALL_TESTS();
    engine::Engine::Reset();
    engine::AudioDevice::Close();
    return result;
}
