// The real main scene driven by clicks: from a save with bolts to spare, the
// player opens the shop, buys the second look, wears it, goes back and plays;
// the robot in the arena wears it, in the save and on the body itself.

#include "support/DataFolderTest.h"

#include "app/InputScript.h"
#include "arena/PlayerBody.h"
#include "flow/WorldController.h"
#include "save/SaveFile.h"
#include "save/SaveGameController.h"
#include "ui/UIController.h"

#include "engine/render/Render.h"

namespace {

using UIType = game::UIController::UIType;

// The scene runs on the shipped assets, while the save it starts from and the one it writes both
// live in the data folder that DataFolderTest supplies.
class ShopScenarioTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Assets::SetRoot(GAME_ASSETS);
    }
    void TearDown() override {
        // The time scale is static state of the engine, so a value left by the played game would
        // carry over into the next test in the same process.
        engine::Time::SetTimeScale(1.0f);
        DataFolderTest::TearDown();
    }
    void WriteSave(game::SaveGameData data) {
        data.Version = engine::Application::Version();
        data.AgeRangeType = 2;
        // Version and AgeRangeType are set first so that the digest covers them. The file text is
        // then built by a second ToText call, after the hash is stored; a field changed between
        // the two would no longer match its digest.
        data.HashOfContents = game::SaveFile::Digest(game::SaveFile::ToText(data));
        WriteFile(dataDir / "GameData.dat", game::SaveFile::ToText(data));
    }
    void Play(const std::string& text, double until) {
        auto parsed = app::InputScript::Parse(text);
        ASSERT_TRUE(std::holds_alternative<app::InputScript>(parsed));
        app::InputScript script = std::move(std::get<app::InputScript>(parsed));
        double elapsed = 0.0;
        // Commands due at the current time run before the frame is stepped. The small tolerance
        // absorbs rounding in the summed sixtieths, so 4.0 seconds gives 240 frames and not one
        // extra.
        while (elapsed + 1e-9 < until) {
            ASSERT_EQ(script.Play(elapsed), "");
            Frames(1);
            elapsed += 1.0 / 60.0;
        }
        EXPECT_TRUE(script.Finished());
    }
    static std::string BodySprite() {
        const auto* renderer = game::PlayerBody::Instance()->GetComponent<engine::SpriteRenderer>();
        return renderer->GetSprite() != nullptr ? renderer->GetSprite()->Path() : "";
    }
};

TEST_F(ShopScenarioTest, BuyTheSecondLookWearItAndPlayInIt) {
    game::SaveGameData data;
    data.Coin = 25;
    data.TutorialEnabled = false;
    WriteSave(data);
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    ASSERT_EQ(BodySprite(), "sprites/robot/body-default.svg");

    const std::string tile = "UI/Canvas/Shop/Panel/Tiles/Content/Shop Page (1)/Shop Item (2)";
    Play("0.5 click UI/Canvas/Main Menu/Panel/Buttons/Shop\n"
         "1.2 click " + tile + "\n"
         "1.8 click " + tile + "\n"
         "2.4 click UI/Canvas/Shop/Panel/Back\n"
         "3.0 click UI/Canvas/Main Menu/Panel/Play\n",
         4.0);

    const game::UIController& ui = *game::UIController::Instance();
    EXPECT_EQ(ui.ActiveUI(), UIType::Game);
    EXPECT_EQ(game::WorldController::Instance()->CurrentGameState(),
              game::WorldController::GameStateType::GamePlaying);
    ASSERT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
    const game::SaveGameData saved = game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat"));
    EXPECT_TRUE(saved.OwnShopItemArray[1]);
    EXPECT_EQ(saved.CurrentEquippedShopItem, 1);
    // The save began with 25 coins, so the first click on the tile cost 10 and the second, which
    // wears the look, cost nothing.
    EXPECT_EQ(saved.Coin, 15);
    EXPECT_EQ(BodySprite(), "sprites/robot/body-racer.svg");
}

} // namespace
