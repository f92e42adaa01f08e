// The tutorial over the first game: when it opens, its pages and their goals
// (an action, a collection, a place to reach, a time to wait), the buttons a
// goal shows, the play button that ends it for good, the switches that keep
// it closed, and the checks that refuse a tutorial a player could get stuck in.

#include "ScreenTest.h"

#include "arena/ArenaEvents.h"
#include "flow/WorldController.h"
#include "ui/DynamicTutorialTrigger.h"
#include "ui/UIGame.h"
#include "ui/UIOptions.h"
#include "ui/UITutorial.h"

#include "engine/DataError.h"
#include "engine/Time.h"
#include "engine/Assets.h"
#include "engine/ui/UI.h"

#include <string>

namespace {

using namespace screentest;
using game::UITutorial;

// The values are the page indexes in the TutorialFlow scene and are compared with
// CurrentTutorialPageIndex, so the order here has to follow the order of the pages there.
enum Page { kRead = 0, kWeapon, kBolts, kMarker, kWait };

// Each test begins with a fresh save and the TutorialFlow scene, with no game started yet.
// StartGame opens the game, ReachPage walks through the pages and MeetGoal does what a single page
// asks for.
class TutorialTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Written before the launch so that the scene starts from it. The default argument also
        // answers the privacy question, which would otherwise stand in the way.
        WriteSave({});
        Launch("TutorialFlow");
    }

    static UITutorial& Tutorial() { return *Ui().UITutorial(); }
    static bool Shown(const char* button) {
        const engine::SceneObject* object = engine::FindObjectByPath(std::string("UI/Canvas/Tutorial/Panel/") + button);
        // Counts the parents too, so a button inside a hidden panel is not shown. A path that
        // finds nothing also reads as not shown.
        return object != nullptr && object->ActiveInHierarchy();
    }
    static bool Interactable(engine::ui::Button* button) { return button != nullptr && button->IsInteractable(); }
    static std::string Goal(const char* page) {
        const std::string path = std::string("UI/Canvas/Tutorial/Panel/Pages/") + page + "/Goal/Text";
        return engine::FindObjectByPath(path)->GetComponent<engine::ui::Text>()->GetText();
    }
    static bool PauseButtonWorks() {
        return engine::FindObjectByPath("UI/Canvas/Game/Panel/Pause")->GetComponent<engine::ui::Button>()->IsInteractable();
    }
    // Back on the main menu, the way the game leaves a game for it.
    static void BackToMenu() { Reach({UIType::Display, UIType::MainMenu}); }
    static void StartGame() {
        Ui().DisplayUIGame();
        Frames(1);
    }
    // Raises the event as the arena would, then runs a frame so that the tutorial can react before
    // the test looks.
    static void Raise(const char* label) {
        game::ArenaEvents().Raised(label);
        Frames(1);
    }
    // To `page` the way a player gets there: each goal met, then next.
    static void ReachPage(int page) {
        // Starts from the page that is open now and leaves the goal of the target page unmet. From
        // the first page, ReachPage(kMarker) meets the weapon and bolts goals and stops at the
        // marker. If the tutorial is already at the page or past it, nothing happens.
        for (int at = Tutorial().CurrentTutorialPageIndex(); at < page; ++at) {
            MeetGoal(at);
            Tutorial().NextTutorialPageUsingNextButton();
            Frames(1);
        }
    }
    static void MeetGoal(int page) {
        switch (page) {
        case kWeapon:
            Raise(game::ArenaEvent::WeaponPickedUp);
            break;
        case kBolts:
            // One event for each bolt in the goal "Collect 3 bolts".
            for (int i = 0; i < 3; ++i) {
                Raise(game::ArenaEvent::CoinCollected);
            }
            break;
        case kMarker:
            // About 0.71 from the spot at (4, 3), inside the distance that counts.
            engine::FindObjectByPath("Robot")->GetTransform().SetPosition({3.5f, 2.5f, 0.0f});
            Frames(1);
            break;
        case kWait:
            // Three seconds at 60 frames each, the whole of the timer.
            Frames(60 * 3);
            break;
        // The page to read has no goal, so there is nothing to do before next.
        default:
            break;
        }
    }
};

TEST_F(TutorialTest, AFreshSaveOpensItOverTheFirstGameOnItsFirstPage) {
    StartGame();
    ASSERT_EQ(Ui().ActiveUI(), UIType::Tutorial);
    EXPECT_TRUE(Tutorial().TutorialInProgress());
    EXPECT_EQ(Tutorial().CurrentTutorialPageIndex(), kRead);
    EXPECT_EQ(Tutorial().MaxTutorialPages(), 5);
    // The pause button is dead for as long as the tutorial is open; the tests that end the
    // tutorial or keep it closed check that it works again.
    EXPECT_FALSE(PauseButtonWorks());
    // A page to read holds the game and shows both page buttons at once.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("Next"));
    EXPECT_TRUE(Interactable(Tutorial().NextButton()));
    EXPECT_TRUE(Shown("Previous"));
    // On the first page the button is shown but cannot be pressed, as there is no page to go back
    // to.
    EXPECT_FALSE(Interactable(Tutorial().PreviousButton()));
    EXPECT_FALSE(Shown("Play"));
    // One dot per page, the current one in the selected look.
    ASSERT_EQ(Tutorial().PageDots().size(), 5u);
    EXPECT_EQ(Tutorial().PageDots()[0].Get()->GetColor().ToHex(), "FFB020FF");
    EXPECT_EQ(Tutorial().PageDots()[1].Get()->GetColor().ToHex(), "808080FF");
}

TEST_F(TutorialTest, APageWithAGoalRunsTheGameAndShowsItsButtonsOnceTheGoalIsMet) {
    StartGame();
    Tutorial().NextTutorialPageUsingNextButton();
    Frames(1);
    ASSERT_EQ(Tutorial().CurrentTutorialPageIndex(), kWeapon);
    // The goal has to be met by playing, so the time that the first page held runs again.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(game::WorldController::Instance()->GamePlaying());
    EXPECT_FALSE(Shown("Next"));
    EXPECT_FALSE(Shown("Previous"));
    EXPECT_EQ(Goal("Weapon"), "Pick up a weapon");

    // An event with another label must not meet the goal.
    Raise(game::ArenaEvent::BotWrecked);
    EXPECT_FALSE(Tutorial().TutorialCheckpointIsComplete());
    Raise(game::ArenaEvent::WeaponPickedUp);
    EXPECT_TRUE(Tutorial().TutorialCheckpointIsComplete());
    EXPECT_TRUE(Shown("Next"));
    EXPECT_TRUE(Shown("Previous"));
    EXPECT_TRUE(Interactable(Tutorial().PreviousButton()));
    // The goal's text goes once it is met.
    EXPECT_FALSE(engine::FindObjectByPath("UI/Canvas/Tutorial/Panel/Pages/Weapon/Goal")->ActiveSelf());

    // A scene event can take the goal back.
    Tutorial().TutorialCheckpointNotComplete();
    EXPECT_FALSE(Tutorial().TutorialCheckpointIsComplete());
    EXPECT_FALSE(Shown("Next"));
    EXPECT_FALSE(Shown("Previous"));
    EXPECT_FALSE(Shown("Play"));
}

TEST_F(TutorialTest, ACollectionCountsDownItsOwnLabelOnly) {
    StartGame();
    ReachPage(kBolts);
    EXPECT_EQ(Goal("Bolts"), "Collect 3 bolts");
    Raise(game::ArenaEvent::CoinCollected);
    EXPECT_EQ(Goal("Bolts"), "Collect 2 bolts");
    // Still 2 afterwards: only the page's own label takes one off the count.
    Raise(game::ArenaEvent::WeaponPickedUp);
    EXPECT_EQ(Goal("Bolts"), "Collect 2 bolts");
    Raise(game::ArenaEvent::CoinCollected);
    EXPECT_EQ(Goal("Bolts"), "Collect 1 bolts");
    EXPECT_FALSE(Tutorial().TutorialCheckpointIsComplete());
    Raise(game::ArenaEvent::CoinCollected);
    EXPECT_TRUE(Tutorial().TutorialCheckpointIsComplete());
}

TEST_F(TutorialTest, AProximityGoalIsMetAcrossTheFloorWhateverTheDepth) {
    StartGame();
    ReachPage(kMarker);
    engine::Transform& robot = engine::FindObjectByPath("Robot")->GetTransform();
    // About 2.83 from the spot across the floor, too far to count.
    robot.SetPosition({2.0f, 1.0f, 0.0f});
    Frames(2);
    EXPECT_FALSE(Tutorial().TutorialCheckpointIsComplete());
    // The spot is at (4, 3) and 5 deep: 0.8 away across the floor counts.
    robot.SetPosition({3.6f, 2.3f, 0.0f});
    Frames(1);
    // The offsets 0.4 and 0.7 give about 0.81 across the floor. With the 5 of depth added it would
    // be about 5.06, so the goal is met only if depth is left out.
    EXPECT_TRUE(Tutorial().TutorialCheckpointIsComplete());
}

TEST_F(TutorialTest, ATimerCountsRealSecondsRoundedUpAndTheLastPageEndsWithPlay) {
    StartGame();
    ReachPage(kWait);
    // ReachPage has already run a frame on this page, so slightly less than 3 s remain, and
    // rounding up still shows 3.
    EXPECT_EQ(Goal("Wait"), "Hold on for 3");
    EXPECT_FALSE(Shown("Play"));
    // The game being held (here by hand) does not hold the timer up.
    engine::Time::SetTimeScale(0.0f);
    // One more second leaves a little under 2 s, shown as 2. The 120 frames after that take the
    // timer past its end.
    Frames(60);
    EXPECT_EQ(Goal("Wait"), "Hold on for 2");
    Frames(60 * 2);
    EXPECT_TRUE(Tutorial().TutorialCheckpointIsComplete());
    // The last page has nothing to turn to, so play takes the place of next.
    EXPECT_TRUE(Shown("Play"));
    EXPECT_FALSE(Shown("Next"));
}

TEST_F(TutorialTest, PlayEndsItForGoodAndItStaysClosedAtTheNextGame) {
    StartGame();
    ReachPage(kWait);
    MeetGoal(kWait);
    Tutorial().EntireTutorialSuccessfullyComplete();
    Frames(1);
    EXPECT_EQ(Ui().ActiveUI(), UIType::Game);
    EXPECT_FALSE(Tutorial().TutorialInProgress());
    EXPECT_TRUE(PauseButtonWorks());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Saves are put down by a writer, so the file is read only once everything handed to it is
    // written.
    ASSERT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
    EXPECT_FALSE(game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat")).TutorialEnabled);

    // A second game in the same run: the tutorial has to stay closed now that it has been
    // completed.
    BackToMenu();
    StartGame();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Game);
}

TEST_F(TutorialTest, SwitchedOffItDoesNotOpenAndTheGameCanBePaused) {
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas may capture nothing; they reach the screens
        // through the fixture's static helpers.
        void (*switchOff)();
    } cases[] = {
        {"the Options switch", [] { Ui().UIOptions()->TutorialToggle()->SetIsOn(false); }},
        {"the tutorial's own flag", [] { Tutorial().SetTutorialEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackToMenu();
        // Both switches go back on before each case, so that a case turns off just one of them.
        // Otherwise the switch left off by the first case would keep the tutorial closed in the
        // second, and its own switch would prove nothing.
        Data().TutorialEnabled = true;
        Tutorial().SetTutorialEnabled(true);
        Ui().UIOptions()->SetupTutorial();
        c.switchOff();
        StartGame();
        EXPECT_EQ(Ui().ActiveUI(), UIType::Game);
        EXPECT_FALSE(Tutorial().TutorialInProgress());
        EXPECT_TRUE(PauseButtonWorks());
    }
}

TEST_F(TutorialTest, OpenedAgainItStartsOnItsFirstPageWithFreshGoals) {
    StartGame();
    ReachPage(kBolts);
    Raise(game::ArenaEvent::CoinCollected);
    // Ended in the middle of the bolts goal on purpose: one bolt is in, so the count stands at 2
    // when the tutorial closes.
    Tutorial().EntireTutorialSuccessfullyComplete();
    BackToMenu();
    // Completing the tutorial switched this off, and without it the next game would open no
    // tutorial.
    Data().TutorialEnabled = true;

    StartGame();
    ASSERT_EQ(Ui().ActiveUI(), UIType::Tutorial);
    EXPECT_EQ(Tutorial().CurrentTutorialPageIndex(), kRead);
    ReachPage(kBolts - 1);
    Tutorial().NextTutorialPageUsingNextButton();
    Frames(1);
    // No bolt has been collected in this second run, so 3 shows that the count was started afresh
    // and not kept at 2.
    EXPECT_EQ(Goal("Bolts"), "Collect 3 bolts");
}

TEST_F(TutorialTest, AGoalTextThatIsNoFormatShowsAsItIs) {
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {
        {"Collect {0} bolts", "Collect 4 bolts"},
        {"{{0}} means {0}", "{0} means 4"},
        {"Collect {1} bolts", "Collect {1} bolts"},
        {"Collect {0 bolts", "Collect {0 bolts"},
        {"a } too many", "a } too many"},
        {"no number at all", "no number at all"},
    };
    // Only {0} takes the number, and doubled braces stand for single ones, so "{{0}} means {0}"
    // becomes "{0} means 4". Another index or a brace without its partner makes the whole text
    // come back unchanged instead of failing.
    for (const auto& c : cases) {
        EXPECT_EQ(game::DynamicTutorialTrigger::FormatObjective(c.format, 4), c.shown) << c.format;
    }
}

// Each of these would leave a player on a page with no way on.
TEST_F(TutorialTest, ATutorialAPlayerCouldGetStuckInIsRefused) {
    const struct {
        const char* file;
        const char* object;
        const char* problem;
    } cases[] = {
        {"tutorial/NoPages.json", "Tutorial", "no pages"},
        {"tutorial/PageWithoutGoal.json", "Tutorial/Pages/P", "needs a goal"},
        {"tutorial/NowhereToGo.json", "Tutorial/Pages/P", "proximity goal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const engine::SceneObject* root = engine::Assets::LoadTemplate(c.file);
        ASSERT_NE(root, nullptr);
        // The template is checked without being opened as a screen. Each file holds one mistake
        // and has to give exactly one problem, so a check that reports the same mistake twice
        // fails here.
        const std::vector<engine::DataError> problems = UITutorial::Validate(*root->GetComponent<UITutorial>(), c.file);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().File(), c.file);
        EXPECT_EQ(problems.front().ObjectPath(), c.object);
        // A tutorial without pages is reported against its page container, while the other two
        // mistakes belong to the goal of a single page.
        EXPECT_EQ(problems.front().Field(), std::string(c.object) == "Tutorial" ? "UITutorial._tutorialPageContainer"
                                                                               : "UITutorialPage._dynamicTrigger");
        const std::string message = problems.front().what();
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
}

} // namespace
