// The real main scene driven by an input script, with mouse clicks, a touch
// and the back key: privacy → main menu → game → pause → home.

#include "support/DataFolderTest.h"
#include "support/SaveFixture.h"

#include "app/InputScript.h"
#include "arena/StartingLight.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "ui/UIController.h"

#include "engine/ui/UI.h"

namespace {

using UIType = game::UIController::UIType;

class ScreenFlowTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Assets::SetRoot(GAME_ASSETS);
        testsupport::WriteSaveWithTutorialDone(dataDir);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        DataFolderTest::TearDown();
    }
    // Runs frames until `seconds` of the run have passed, playing the script on the way.
    void RunUntil(double seconds) {
        while (elapsed + 1e-9 < seconds) {
            const std::string error = script->Play(elapsed);
            ASSERT_EQ(error, "");
            Frames(1);
            elapsed += 1.0 / 60.0;
        }
    }
    static UIType Active() { return game::UIController::Instance()->ActiveUI(); }

    std::optional<app::InputScript> script;
    double elapsed = 0.0;
};

TEST_F(ScreenFlowTest, PrivacyMainMenuGamePauseAndHome) {
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    elapsed = 1.0 / 60.0;
    // A debug build skips the age question (the privacy tests cover it); any
    // other build asks it on a first start.
    const auto* game = game::GameController::Instance();
    const bool debugBuild = game != nullptr && game->Build() == game::GameController::BuildType::DebugBuild;
    std::string text = debugBuild ? "" : "0.3 click UI/Canvas/Privacy/Landscape/Over Thirteen\n";
    text += R"(
0.8 click UI/Canvas/Main Menu/Panel/Play
1.4 key Escape
2.0 touch UI/Canvas/Pause/Panel/Resume
2.6 touch UI/Canvas/Game/Panel/Pause
3.2 click UI/Canvas/Pause/Panel/Home
)";
    auto parsed = app::InputScript::Parse(text);
    ASSERT_TRUE(std::holds_alternative<app::InputScript>(parsed));
    script = std::move(std::get<app::InputScript>(parsed));

    RunUntil(0.2);
    ASSERT_EQ(Active(), debugBuild ? UIType::MainMenu : UIType::Privacy);
    RunUntil(0.7);
    EXPECT_EQ(Active(), UIType::MainMenu);
    RunUntil(1.3);
    EXPECT_EQ(Active(), UIType::Game);
    if (const auto* world = game::WorldController::Instance()) {
        EXPECT_EQ(world->CurrentGameState(), game::WorldController::GameStateType::GamePlaying);
    }
    RunUntil(1.9);
    EXPECT_EQ(Active(), UIType::Pause);
    RunUntil(2.5);
    EXPECT_EQ(Active(), UIType::Game);
    RunUntil(3.1);
    EXPECT_EQ(Active(), UIType::Pause);
    RunUntil(3.7);
    EXPECT_EQ(Active(), UIType::MainMenu);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    if (const auto* world = game::WorldController::Instance()) {
        EXPECT_EQ(world->CurrentGameState(), game::WorldController::GameStateType::GameNotPlaying);
    }
    EXPECT_TRUE(script->Finished());
}

// Links between the main scene's roots: the pause button stops the starting
// light as well, so a resumed game counts in again; the world's canvas is
// the one under the arena, where pooled world texts go.
TEST_F(ScreenFlowTest, ThePauseButtonRestartsTheCountdownAndTheWorldCanvasIsTheArenas) {
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    const game::WorldController* world = game::WorldController::Instance();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->WorldCanvas(), nullptr);
    EXPECT_EQ(world->WorldCanvas()->GetRenderMode(), engine::ui::Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(world->WorldCanvasRectTransform()->Parent(), world->WorldTransform());
    EXPECT_EQ(world->PoolWorldUIContainerRectTransform()->Parent(), world->WorldCanvasRectTransform());

    const auto press = [](const char* path) {
        engine::SceneObject* object = engine::FindObjectByPath(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::ui::Button>()->Press();
    };
    const auto framesUntil = [](auto done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            Frames(1);
        }
        return done();
    };
    if (Active() == UIType::Privacy) {
        press("UI/Canvas/Privacy/Landscape/Over Thirteen");
    }
    ASSERT_TRUE(framesUntil([] { return Active() == UIType::MainMenu; }, 120));
    Frames(30);
    press("UI/Canvas/Main Menu/Panel/Play");
    const game::StartingLight* light = game::StartingLight::Instance();
    ASSERT_TRUE(framesUntil([&] { return light->IsGameReady(); }, 600));

    Frames(30);
    press("UI/Canvas/Game/Panel/Pause");
    EXPECT_EQ(Active(), UIType::Pause);
    EXPECT_FALSE(light->IsGameReady());
    Frames(30);
    press("UI/Canvas/Pause/Panel/Resume");
    ASSERT_TRUE(framesUntil([] { return Active() == UIType::Game; }, 60));
    Frames(30);
    EXPECT_FALSE(light->IsGameReady()) << "the light counts in again";
    EXPECT_TRUE(framesUntil([&] { return light->IsGameReady(); }, 240));
}

} // namespace
