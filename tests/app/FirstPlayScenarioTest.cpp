// The real main scene driven by clicks, as a new player meets it: from a save
// with bolts to spare the player buys the second look, wears it and plays in
// it; a fresh save opens the tutorial over the first game, and it stays closed
// once it is finished or switched off in the options.

#include "support/DataFolderTest.h"
#include "support/SaveFixture.h"

#include "app/InputScript.h"
#include "arena/ArenaEvents.h"
#include "arena/PlayerBody.h"
#include "arena/TutorialMarker.h"
#include "flow/WorldController.h"
#include "save/SaveFile.h"
#include "save/SaveGameController.h"
#include "ui/UIController.h"
#include "ui/UITutorial.h"

#include "engine/render/Render.h"

namespace {

using UIType = game::UIController::UIType;

// Plays short click scripts against the shipped main scene frame by frame, and checks both what
// the player would see and what was saved. A test writes its save file first and loads the scene
// afterwards, so the game starts from that save. Play then feeds in the clicks, and Saved reads
// the file back when pending writes are done. Clicks name their targets by path, so a button
// renamed or moved in the scene breaks the script that uses it.
class FirstPlayScenarioTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Assets::SetRoot(GAME_ASSETS);
    }
    void TearDown() override {
        // The time scale outlives a test, so whatever value the game left behind is put back for
        // the next one.
        engine::Time::SetTimeScale(1.0f);
        DataFolderTest::TearDown();
    }
    void WriteSave(game::SaveGameData data) {
        // Overrides the caller's value in this copy with the older player's answer; an unanswered
        // save would bring up the privacy screen in place of the menu.
        data.AgeRangeType = 2;
        testsupport::WriteSaveFile(dataDir, data);
    }
    // Script times count from the start of this call and not from the start of the test, so each
    // further script begins at 0 again.
    void Play(const std::string& text, double until) {
        auto parsed = app::InputScript::Parse(text);
        ASSERT_TRUE(std::holds_alternative<app::InputScript>(parsed));
        app::InputScript script = std::move(std::get<app::InputScript>(parsed));
        double elapsed = 0.0;
        // The small margin keeps rounding in the summed sixtieths from adding a frame: half a
        // second is 30 frames, not 31.
        while (elapsed + 1e-9 < until) {
            ASSERT_EQ(script.Play(elapsed), "");
            Frames(1);
            elapsed += 1.0 / 60.0;
        }
        // Catches a click timed too late for the given length, which would otherwise be left out
        // without notice.
        EXPECT_TRUE(script.Finished());
    }
    // A save from a player who has answered the privacy question.
    void WriteAnsweredSave(bool tutorialEnabled) {
        game::SaveGameData data;
        data.TutorialEnabled = tutorialEnabled;
        WriteSave(data);
    }
    static game::UIController::UIType Screen() { return game::UIController::Instance()->ActiveUI(); }
    // Looks at the whole chain of parents, so a button that is on inside a hidden panel counts as
    // not shown, and so does a path that is not found.
    static bool Shown(const char* path) {
        const engine::SceneObject* object = engine::FindObjectByPath(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // The save file once the writer has put down everything handed to it.
    game::SaveGameData Saved() const {
        EXPECT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
        return game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat"));
    }
    static std::string BodySprite() {
        const auto* renderer = game::PlayerBody::Instance()->GetComponent<engine::SpriteRenderer>();
        return renderer->GetSprite() != nullptr ? renderer->GetSprite()->Path() : "";
    }
};

TEST_F(FirstPlayScenarioTest, BuyTheSecondLookWearItAndPlayInIt) {
    game::SaveGameData data;
    // Enough for the one purchase below, which takes 10 and leaves 15.
    data.Coin = 25;
    data.TutorialEnabled = false;
    WriteSave(data);
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    ASSERT_EQ(BodySprite(), "sprites/robot/body-default.svg");

    const std::string tile = "UI/Canvas/Shop/Panel/Tiles/Content/Shop Page (1)/Shop Item (2)";
    // The tile is clicked twice: the first click buys the look and the second puts it on.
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
    const game::SaveGameData saved = Saved();
    // The tile called Shop Item (2) has index 1 here, because the array counts from 0.
    EXPECT_TRUE(saved.OwnShopItemArray[1]);
    EXPECT_EQ(saved.CurrentEquippedShopItem, 1);
    EXPECT_EQ(saved.Coin, 15);
    // The save alone is not enough: the robot in the running game must have changed its sprite
    // too.
    EXPECT_EQ(BodySprite(), "sprites/robot/body-racer.svg");
}

TEST_F(FirstPlayScenarioTest, AFreshSaveTeachesTheFirstGameAndNotTheOnesAfterIt) {
    WriteAnsweredSave(true);
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    Play("0.5 click UI/Canvas/Main Menu/Panel/Play\n", 1.5);
    ASSERT_EQ(Screen(), UIType::Tutorial);
    game::UITutorial& tutorial = *game::UIController::Instance()->UITutorial();
    ASSERT_GE(tutorial.MaxTutorialPages(), 5);

    // Through every page the way a player goes: what a page asks for
    // happens, then next; the marker page wants the robot on the marker.
    const std::string next = "UI/Canvas/Tutorial/Panel/Next";
    const std::string play = "UI/Canvas/Tutorial/Panel/Play";
    int goals = 0;
    for (int page = 0; page < tutorial.MaxTutorialPages(); ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(tutorial.CurrentTutorialPageIndex(), page);
        game::UITutorialPage* current = tutorial.CurrentPage();
        // A dynamic page lets the game run and waits for the player to do something, so neither
        // button may show until its goal is met.
        if (current->IsDynamic()) {
            ++goals;
            EXPECT_FALSE(Shown(next.c_str()));
            EXPECT_FALSE(Shown(play.c_str()));
            EXPECT_TRUE(game::WorldController::Instance()->GamePlaying());
            // The same events are raised on every dynamic page, so the loop need not know which
            // page asks for which. Coins are raised three times for a goal that counts them.
            for (const char* label : {game::ArenaEvent::WeaponPickedUp, game::ArenaEvent::BotWrecked,
                                      game::ArenaEvent::CoinCollected, game::ArenaEvent::CoinCollected,
                                      game::ArenaEvent::CoinCollected}) {
                game::ArenaEvents().Raised(label);
            }
            Frames(2);
            // A goal still open after those events must be the marker page, the one that needs a
            // position and not an event.
            if (!tutorial.TutorialCheckpointIsComplete()) {
                game::TutorialMarker* marker = game::TutorialMarker::Showing();
                ASSERT_NE(marker, nullptr);
                // The marker is brought to the robot, which spares steering the robot there; the
                // frames that follow let the contact be noticed.
                marker->GetTransform().SetPosition(game::PlayerBody::Instance()->GetTransform().Position());
                Frames(2);
                EXPECT_EQ(game::TutorialMarker::Showing(), nullptr);
            }
            ASSERT_TRUE(tutorial.TutorialCheckpointIsComplete());
        }
        // The last page is left with Play and not Next, so its click comes after the loop.
        if (page + 1 < tutorial.MaxTutorialPages()) {
            Play("0.3 click " + next + "\n", 0.5);
        }
    }
    // Guards the loop itself: with no dynamic pages, its goal checks would be skipped and the test
    // would still pass.
    EXPECT_GE(goals, 2);
    Play("0.3 click " + play + "\n", 1.0);
    EXPECT_EQ(Screen(), UIType::Game);
    EXPECT_FALSE(Saved().TutorialEnabled);

    // Home through the pause screen, and the next game has no tutorial.
    Play("0.5 click UI/Canvas/Game/Panel/Pause\n"
         "1.3 click UI/Canvas/Pause/Panel/Home\n"
         "2.3 click UI/Canvas/Main Menu/Panel/Play\n",
         3.3);
    // The first game showed its tutorial within a second of the click on Play, so the same wait is
    // long enough to see that it stays away.
    EXPECT_EQ(Screen(), UIType::Game);
    EXPECT_EQ(game::WorldController::Instance()->CurrentGameState(),
              game::WorldController::GameStateType::GamePlaying);
}

TEST_F(FirstPlayScenarioTest, SwitchedOffInTheOptionsTheFirstGameHasNoTutorial) {
    // The tutorial starts switched on, so a single click on its toggle turns it off.
    WriteAnsweredSave(true);
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    Play("0.5 click UI/Canvas/Main Menu/Panel/Buttons/Options\n"
         "1.3 click UI/Canvas/Options/Panel/Default Layout/Tutorial/Toggle\n"
         "1.8 click UI/Canvas/Options/Panel/Back\n"
         "2.6 click UI/Canvas/Main Menu/Panel/Play\n",
         3.6);
    EXPECT_EQ(Screen(), UIType::Game);
    EXPECT_FALSE(Saved().TutorialEnabled);
}

} // namespace
