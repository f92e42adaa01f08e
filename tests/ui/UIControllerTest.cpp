// The screen flow: which screen each display operation admits from which, the
// back action per screen and per screen under a dialog, the back key's
// exceptions, and the coin-for-video offer's timer.

#include "ScreenTest.h"

#include "ui/UIConfirm.h"
#include "ui/UIInfo.h"
#include "ui/UIPause.h"

#include "engine/ui/Button.h"

#include <map>
#include <optional>

namespace {

using namespace screentest;
using game::UIController;

// Both texts are matched against the captured log, which is how the tests tell a refused operation
// from one that quietly does nothing; in both cases the active screen stays the same.
constexpr const char* kDisplayRefused = "The display for this UI is not implemented yet...";
constexpr const char* kHideRefused = "The hide for this UI is not implemented yet...";

// Starts each test from a default save and a finished launch. The save has to be written before
// Launch, so that the launch finds it.
class UIControllerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WriteSave({});
        Launch();
    }
};

TEST_F(UIControllerTest, LaunchShowsTheMainMenuOverTheBaseEntry) {
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(Ui().PreviousUI(), UIType::Display);
    // The stack lists its entries from the bottom up: Display stays at the bottom and the front
    // screen comes last.
    EXPECT_EQ(Ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    const engine::SceneObject* background = Ui().UIBackgroundGO();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Name(), "UI Background");
    EXPECT_EQ(background->GetTransform().Parent(), &Ui().UICanvas()->GetTransform());
}

TEST_F(UIControllerTest, PushAndPopKeepTheScreenBeforeAndTheScreenLastClosed) {
    Ui().PushUI(UIType::Options);
    // PreviousUI is the entry under the top, whereas PreviouslyUsedUI below is the one popped
    // last, which is no longer on the stack.
    EXPECT_EQ(Ui().PreviousUI(), UIType::MainMenu);
    Ui().PopUI();
    EXPECT_EQ(Ui().PreviouslyUsedUI(), UIType::Options);
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
}

// The folders below the screens see the stack and the layout through
// ScreenState: a screen under an overlay is still open, and the layout
// changes with the orientation.
TEST_F(UIControllerTest, ScreenStateMirrorsTheStackAndTheLayout) {
    using game::ScreenLayout;
    using game::ScreenState;
    Ui().PushUI(UIType::Game);
    // The stack is now Display, MainMenu, Game, Pause. Pause is active and Game still counts as
    // open; two pops then close both and leave the menu.
    Ui().PushUI(UIType::Pause);
    EXPECT_EQ(ScreenState::ActiveScreen(), UIType::Pause);
    EXPECT_TRUE(ScreenState::ScreenOpen(UIType::Game));
    EXPECT_FALSE(ScreenState::ScreenOpen(UIType::Options));
    Ui().PopUI();
    Ui().PopUI();
    EXPECT_EQ(ScreenState::ActiveScreen(), UIType::MainMenu);
    EXPECT_FALSE(ScreenState::ScreenOpen(UIType::Game));

    Ui().SetDeviceOrientation(UIController::DeviceOrientationType::Landscape);
    EXPECT_EQ(ScreenState::Layout(), ScreenLayout::Wide);
    Ui().SetDeviceOrientation(UIController::DeviceOrientationType::Portrait);
    EXPECT_EQ(ScreenState::Layout(), ScreenLayout::Tall);
}

// Each display operation against every screen that can be in front: the screen
// it leads to, nothing at all (no message), or a refusal (logged, nothing moves).
TEST_F(UIControllerTest, DisplayGuardsAdmitOnlyTheirScreens) {
    using Op = void (UIController::*)();
    // A screen in `from` must lead to `leadsTo`, and one in `silentFrom` must change nothing and
    // log nothing. A screen in neither list must be refused with the message, so a new entry in
    // AllScreens() is expected to be refused until a row lists it.
    struct Row {
        const char* name;
        Op op;
        UIType leadsTo;
        std::vector<UIType> from;
        std::vector<UIType> silentFrom;
    };
    // Pause and Tutorial are left out, so both dialog operations are refused there. Info is also
    // admitted over the bare Display entry, which Confirm is not.
    const std::vector<UIType> dialogHosts = {UIType::Game,    UIType::MainMenu, UIType::Options,
                                             UIType::Credits, UIType::Shop,     UIType::GameOver};
    std::vector<UIType> infoHosts = dialogHosts;
    infoHosts.push_back(UIType::Display);
    // The dialogs are not symmetric: Info over Confirm is a silent no-op, while Confirm over Info
    // is refused with the message. An example of the reading: DisplayUIPause over Game gives
    // Pause, but over MainMenu it leaves MainMenu and logs the refusal.
    const Row rows[] = {
        {"DisplayUIMainMenu",
         &UIController::DisplayUIMainMenu,
         UIType::MainMenu,
         {UIType::Display, UIType::Options, UIType::Pause, UIType::GameOver},
         {UIType::Info}},
        {"DisplayUIGame",
         &UIController::DisplayUIGame,
         UIType::Game,
         {UIType::Display, UIType::MainMenu, UIType::GameOver},
         {}},
        {"DisplayUIOptions", &UIController::DisplayUIOptions, UIType::Options, {UIType::MainMenu}, {}},
        {"DisplayUICredits", &UIController::DisplayUICredits, UIType::Credits, {UIType::MainMenu}, {}},
        {"DisplayUIShop", &UIController::DisplayUIShop, UIType::Shop, {UIType::MainMenu}, {}},
        {"DisplayUIPause", &UIController::DisplayUIPause, UIType::Pause, {UIType::Game}, {}},
        {"DisplayUIGameOver", &UIController::DisplayUIGameOver, UIType::GameOver, {UIType::Game}, {}},
        {"DisplayUITutorial", &UIController::DisplayUITutorial, UIType::Tutorial, {UIType::Game}, {}},
        {"DisplayUIConfirm", &UIController::DisplayUIConfirm, UIType::Confirm, dialogHosts, {}},
        {"DisplayUIInfo", &UIController::DisplayUIInfo, UIType::Info, infoHosts, {UIType::Confirm}},
    };
    const auto contains = [](const std::vector<UIType>& list, UIType t) {
        return std::find(list.begin(), list.end(), t) != list.end();
    };
    for (const Row& row : rows) {
        for (UIType active : AllScreens()) {
            SCOPED_TRACE(std::string(row.name) + " over " + Name(active));
            // Every pair starts from its own Reach, so the screen opened by the previous pair has
            // no influence on this one.
            Reach(active);
            // Capture starts after Reach and just before the operation, so a message logged on the
            // way to the screen is not taken for a refusal.
            testsupport::LogCapture log;
            (Ui().*row.op)();
            // Pause and game over set the time scale to 0. It is put back here, or the next pair
            // would start with time stopped.
            engine::Time::SetTimeScale(1.0f);
            if (contains(row.from, active)) {
                EXPECT_EQ(Ui().ActiveUI(), row.leadsTo);
                EXPECT_FALSE(log.Contains(kDisplayRefused));
            } else {
                EXPECT_EQ(Ui().ActiveUI(), active);
                // The message is expected exactly when the screen is not in `silentFrom`:
                // DisplayUIMainMenu over Info must log nothing, over Shop it must log the refusal.
                EXPECT_EQ(log.Contains(kDisplayRefused), !contains(row.silentFrom, active));
            }
        }
    }
}

TEST_F(UIControllerTest, BackActionPerScreen) {
    struct Case {
        UIType active;
        std::optional<UIType> leadsTo; // nothing: refused
    };
    // The two dialogs are missing because their back action depends on the screen underneath,
    // which DialogsCloseByTheScreenUnderneath covers.
    const Case cases[] = {
        {UIType::Game, UIType::Pause},       {UIType::MainMenu, UIType::Confirm},
        {UIType::Options, UIType::MainMenu}, {UIType::Credits, UIType::MainMenu},
        {UIType::Shop, UIType::MainMenu},    {UIType::Pause, UIType::Game},
        {UIType::GameOver, UIType::Game},    {UIType::Tutorial, UIType::Game},
        {UIType::Display, std::nullopt},     {UIType::Privacy, std::nullopt},
        {UIType::Mission, std::nullopt},     {UIType::RateGame, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.active));
        Reach(c.active);
        testsupport::LogCapture log;
        Ui().UIHide();
        engine::Time::SetTimeScale(1.0f);
        // Without a `leadsTo` the expected screen is the one already active: Privacy stays Privacy
        // and the refusal is logged, while Shop goes to MainMenu with no refusal.
        EXPECT_EQ(Ui().ActiveUI(), c.leadsTo.value_or(c.active));
        EXPECT_EQ(log.Contains(kHideRefused), !c.leadsTo.has_value());
    }
    // Back on the menu offers to quit; Play Again over game over stacks another game entry.
    Reach(UIType::MainMenu);
    Ui().UIHide();
    EXPECT_EQ(Ui().UIConfirm()->CurrentConfirm(), game::UIConfirm::ConfirmType::QuitApplication);
    Reach(UIType::GameOver);
    Ui().UIHide();
    // ActiveUI alone would be Game with one entry or with two, so the whole stack is compared.
    EXPECT_EQ(Ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::Game, UIType::Game}));
}

// Closing a dialog keeps the background (back behind the screen underneath)
// when that screen is an overlay shown with it, and sends it away otherwise.
TEST_F(UIControllerTest, DialogsCloseByTheScreenUnderneath) {
    struct Case {
        UIType underneath;
        const char* underneathObject; // keeps the background behind this screen; null: sent away
    };
    // The overlays are reached with Game beneath them, so the stack under the dialog is the one
    // they have during play. Screens without an entry here use the single-screen Reach.
    const std::map<UIType, std::vector<UIType>> histories = {
        {UIType::Pause, {UIType::Display, UIType::Game, UIType::Pause}},
        {UIType::GameOver, {UIType::Display, UIType::Game, UIType::GameOver}},
        {UIType::Tutorial, {UIType::Display, UIType::Game, UIType::Tutorial}},
    };
    for (const bool confirm : {true, false}) {
        // UIConfirm and UIInfo pointers have no common type of their own; casting one to the base
        // UIScreen lets the conditional convert the other as well.
        game::UIScreen* dialog = confirm ? static_cast<game::UIScreen*>(Ui().UIConfirm()) : Ui().UIInfo();
        const UIType otherDialog = confirm ? UIType::Info : UIType::Confirm;
        const char* otherDialogObject = confirm ? "Info" : "Confirm";
        // Each dialog is also tried over the other one, hence the entry that changes with the
        // outer loop. A name marks the screens that get the background back.
        const Case cases[] = {
            {UIType::MainMenu, nullptr},    {UIType::Options, nullptr},       {UIType::Credits, nullptr},
            {UIType::Shop, nullptr},        {UIType::Pause, "Pause"},         {UIType::GameOver, "Game Over"},
            {UIType::Tutorial, "Tutorial"}, {otherDialog, otherDialogObject}, {UIType::Game, nullptr},
            {UIType::Display, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(confirm ? "confirm" : "info") + " over " + Name(c.underneath));
            const auto history = histories.find(c.underneath);
            if (history != histories.end()) {
                Reach(history->second);
            } else {
                Reach(c.underneath);
            }
            // The dialog is opened through its own Display and not through DisplayUIConfirm or
            // DisplayUIInfo, because those refuse hosts such as Pause and Tutorial that this test
            // needs.
            dialog->Display(true);
            // If the dialog did not land directly above the intended screen, the checks below
            // would describe another transition, so the test stops here.
            ASSERT_EQ(Ui().PreviousUI(), c.underneath);
            Ui().UIHide();
            engine::Time::SetTimeScale(1.0f);
            EXPECT_EQ(Ui().ActiveUI(), c.underneath);
            const engine::RectTransform* background = Ui().UIBackgroundRectTransform();
            if (c.underneathObject != nullptr) {
                // Behind the screen means three things together: child of that screen's object,
                // first among its children, and back at the origin from wherever it was.
                EXPECT_EQ(background->Parent(), &ScreenObject(c.underneathObject)->GetTransform());
                EXPECT_EQ(background->SiblingIndex(), 0);
                EXPECT_EQ(background->AnchoredPosition(), engine::Vector2(0, 0));
            } else {
                // Sent away means parked at (0, -1000). The parent is not checked in this case.
                EXPECT_EQ(background->AnchoredPosition(), engine::Vector2(0, -1000));
            }
        }
    }
}

// With Display, RateGame and Confirm on the stack, closing the dialog finds no screen object to
// put the background behind. It logs its own message, different from the hide refusal, and the
// background ends without a parent.
TEST_F(UIControllerTest, BackgroundBehindAScreenWithoutObjectGoesToTheTopOfTheScene) {
    Reach({UIType::Display, UIType::RateGame});
    Ui().UIConfirm()->Display(true);
    testsupport::LogCapture log;
    Ui().UIHide();
    EXPECT_TRUE(log.Contains("The UI background previous UI is not implemented yet..."));
    EXPECT_EQ(Ui().UIBackgroundRectTransform()->Parent(), nullptr);
}

// The key and the tap are narrower than UIHide itself. UIHide takes Pause, GameOver and Tutorial
// to Game, but here those three stay open, so a player leaves them only by another route.
TEST_F(UIControllerTest, BackKeyAndBackgroundTap) {
    struct Case {
        UIType active;
        UIType afterBack;
    };
    const Case cases[] = {
        {UIType::Game, UIType::Pause},        {UIType::MainMenu, UIType::Confirm},
        {UIType::Options, UIType::MainMenu},  {UIType::Pause, UIType::Pause},
        {UIType::GameOver, UIType::GameOver}, {UIType::Tutorial, UIType::Tutorial},
        {UIType::RateGame, UIType::RateGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.active));
        Reach(c.active);
        PressKey(SDLK_ESCAPE);
        // The key press takes effect when a frame runs, unlike UIBackground further down, which is
        // called directly.
        Frames(1);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(Ui().ActiveUI(), c.afterBack);

        // A tap on the background leaves the same screens alone.
        Reach(c.active);
        Ui().UIBackground();
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(Ui().ActiveUI(), c.afterBack);
        Frames(1);
    }

    // With the back action switched off neither does anything.
    Ui().DisableUIHide();
    Reach(UIType::Game);
    PressKey(SDLK_ESCAPE);
    Frames(1);
    Ui().UIBackground();
    // One check after both inputs is enough: had the key worked, Pause would be in front, and the
    // tap leaves Pause alone, so it could not hide the mistake.
    EXPECT_EQ(Ui().ActiveUI(), UIType::Game);
    Ui().EnableUIHide();
    Ui().UIBackground();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Pause);
}

TEST_F(UIControllerTest, ThePauseScreenRefusesWhileAStateIsEntering) {
    Reach(UIType::Game);
    // The flag says whether pausing is allowed; false does not mean that a paused game resumes.
    // While it is false DisplayUIPause must neither open the screen nor stop time, although Game
    // is a screen it normally admits.
    Ui().UIPause()->SetPause(false);
    Ui().DisplayUIPause();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Game);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Ui().UIPause()->SetPause(true);
    Ui().DisplayUIPause();
    EXPECT_EQ(Ui().ActiveUI(), UIType::Pause);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Leaving the pause screen has to start time again, or the game behind it would stand still.
    Ui().UIHide();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(UIControllerTest, TheOfferReturnsOnTheMenusAfterItsInterval) {
    // Shown from the first frame; the game screen hides its object.
    EXPECT_TRUE(Ui().RewardActive());
    Ui().DisplayUIGame();
    EXPECT_FALSE(Ui().RewardBasedVideoAdCurrencyContainerObject()->ActiveSelf());
    // At 60 frames a second this is 1.5 s, longer than the fixture's 1 s interval, so the screen
    // and not the timer keeps the offer away.
    Frames(90);
    EXPECT_FALSE(Ui().RewardActive()) << "not on the game screen";

    // Home from the pause screen.
    Ui().DisplayUIPause();
    Ui().DisplayUIMainMenu();
    ASSERT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    // A fresh timer has run out already: the offer shows on the first menu frame.
    Frames(1);
    EXPECT_TRUE(Ui().RewardActive());
    EXPECT_TRUE(Ui().RewardBasedVideoAdCurrencyContainerObject()->ActiveSelf());

    // Later returns wait the interval (1 s in the fixture).
    Ui().EnableRewardBasedVideoAdPlus(false);
    // 55 frames are about 0.92 s, just short of the interval; the 10 after them bring it to about
    // 1.08 s. The margins on both sides keep the test from depending on the exact frame.
    Frames(55);
    EXPECT_FALSE(Ui().RewardActive());
    Frames(10);
    EXPECT_TRUE(Ui().RewardActive());
}

// A fixture of its own, because the altered save must be in place before the launch. SetUp
// therefore stops short of launching, and the test writes the save and launches itself.
class UIControllerHackedTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
    }
};

TEST_F(UIControllerHackedTest, TheHackedNoticeCannotBeLeft) {
    WriteHackedSave();
    Launch();
    ASSERT_TRUE(game::SaveGameController::Instance()->Hacked());
    EXPECT_EQ(Ui().ActiveUI(), UIType::Info);
    EXPECT_EQ(Ui().UIInfo()->CurrentInfo(), game::UIInfo::InfoType::Hacked);
    EXPECT_FALSE(Ui().UIInfo()->OkButton()->Interactable());
    // The OK button and the tap on the background are the two ways out by pointer, and both are
    // switched off. The back key has no such switch to read, so it is tried below.
    EXPECT_FALSE(Ui().UIBackgroundGO()->GetComponent<engine::ui::Button>()->Enabled());

    PressKey(SDLK_ESCAPE);
    Frames(2);
    EXPECT_EQ(Ui().ActiveUI(), UIType::Info);
    // The privacy answer was applied, but the main menu waits behind the notice.
    EXPECT_EQ(Ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::Info}));
}

} // namespace
