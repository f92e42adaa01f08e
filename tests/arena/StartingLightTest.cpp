// The starting light of the game's own arena, with its real countdown
// animation: on the game screen the countdown's events beep twice and then
// call GameIsReady, once per game; the pause button and the menus take the
// ready flag away.

#include "support/EngineFixture.h"

#include "arena/StartingLight.h"
#include "flow/WorldController.h"

#include "engine/Core.h"
#include "engine/Reflect.h"

namespace {

// Hears the light's animation events beside the light itself.
class CountdownListener : public engine::Component {
    ENGINE_TYPE(CountdownListener, engine::Component)
public:
    int beeps = 0;
    int beepsBeforeReady = -1;
    void PlayStartingLightBeep() { ++beeps; }
    void GameIsReady() { beepsBeforeReady = beeps; }
};

void CountdownListener::Describe(engine::TypeBuilder<CountdownListener>& type) {
    type.Operation("PlayStartingLightBeep", &CountdownListener::PlayStartingLightBeep)
        .Operation("GameIsReady", &CountdownListener::GameIsReady);
}
ENGINE_DEFINE_TYPE(CountdownListener)

class StartingLightTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Register<CountdownListener>();
        engine::Assets::SetRoot(GAME_ASSETS);
        engine::SceneManager::CreateEmptyScene("Light");
        engine::Instantiate(*engine::Assets::LoadTemplate("templates/arena/Arena.json"));
        world = engine::SceneObject::Create("World")->AddComponent<game::WorldController>();
        light = game::StartingLight::Instance();
        ASSERT_NE(light, nullptr);
        listener = light->Object().AddComponent<CountdownListener>();
        Frames(1);
    }

    // Frames until the light is ready; the seconds that took, or -1.
    float SecondsUntilReady(float limit) {
        for (int frame = 1; frame <= static_cast<int>(limit * 60.0f); ++frame) {
            Frames(1);
            if (light->IsGameReady()) {
                return static_cast<float>(frame) / 60.0f;
            }
        }
        return -1.0f;
    }

    game::WorldController* world = nullptr;
    game::StartingLight* light = nullptr;
    CountdownListener* listener = nullptr;
};

TEST_F(StartingLightTest, TheCountdownBeepsTwiceThenMakesTheGameReady) {
    engine::SceneObject* noLight = engine::FindObjectByPath("Arena/Starting Light/No Light");
    ASSERT_NE(noLight, nullptr);
    EXPECT_TRUE(noLight->ActiveSelf());
    Frames(120);
    EXPECT_FALSE(light->IsGameReady()) << "no countdown on the main menu";
    EXPECT_EQ(listener->beeps, 0);

    world->StartGame();
    const float seconds = SecondsUntilReady(5.0f);
    EXPECT_GT(seconds, 1.5f);
    EXPECT_LT(seconds, 3.0f);
    EXPECT_EQ(listener->beepsBeforeReady, 2);
    EXPECT_FALSE(noLight->ActiveSelf());

    // The pause button takes the flag away; the countdown is over, so nothing
    // gives it back until the light's animation runs again.
    light->OnPauseMenuButtonPressed();
    EXPECT_FALSE(light->IsGameReady());
    EXPECT_EQ(SecondsUntilReady(3.0f), -1.0f);
    EXPECT_EQ(listener->beeps, 2);

    world->ClearGame();
    Frames(1);
    EXPECT_FALSE(light->IsGameReady());
    EXPECT_TRUE(noLight->ActiveSelf());
}

TEST_F(StartingLightTest, ANewGameStartsTheCountdownOver) {
    world->StartGame();
    ASSERT_GT(SecondsUntilReady(5.0f), 0.0f);
    world->GameOver();
    Frames(2);
    EXPECT_FALSE(light->IsGameReady());
    world->StartGame();
    EXPECT_FALSE(light->IsGameReady());
    const int beeps = listener->beeps;
    EXPECT_GT(SecondsUntilReady(5.0f), 1.5f);
    EXPECT_EQ(listener->beeps, beeps + 2);
}

} // namespace
