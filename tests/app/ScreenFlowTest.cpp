// The real main scene driven by an input script, with mouse clicks, a touch
// and the back key: privacy → main menu → game → pause → home.

#include "support/DataFolderTest.h"

#include "app/InputScript.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "ui/UIController.h"

namespace {

using UIType = game::UIController::UIType;

class ScreenFlowTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Assets::SetRoot(GAME_ASSETS);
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

} // namespace
