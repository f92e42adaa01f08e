// What the screens do beyond showing and hiding: the dialogs' texts with their
// colour tags and answers, the game-over records, when the main menu ends a
// game, the options' two layouts and the credit buttons' layout.

#include "ScreenTest.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "ui/UIConfirm.h"
#include "ui/UICredits.h"
#include "ui/UIGameOver.h"
#include "ui/UIInfo.h"
#include "ui/UIOptions.h"

namespace {

using namespace screentest;
using game::UIConfirm;
using game::UIInfo;
using State = game::WorldController::GameStateType;

// Same start as the flow tests: a default save, then the launch. The tests change the saved values
// through Data() afterwards.
class UIScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WriteSave({});
        Launch();
    }
    // This and Game() dereference the instance without a check, so they are meant for test bodies,
    // which run after SetUp has launched the game.
    static game::WorldController& World() { return *game::WorldController::Instance(); }
    static game::GameController& Game() { return *game::GameController::Instance(); }
};

// The fixture's warning colour is red, its currency "Bolt" in #FFC83C, 25 a video.
TEST_F(UIScreensTest, DialogTextsCarryTheirColourTags) {
    // `open` is a plain function pointer, which the lambdas convert to because they capture
    // nothing. `content` is a std::string since the version text is put together at run time.
    struct Case {
        void (*open)();
        UIType dialog;
        const char* title;
        std::string content;
    };
    // A tag carries eight hex digits, the last two being the alpha: #FFC83C becomes <#FFC83CFF>.
    // The currency name "Bolt" appears in lower case and plural, so the video offer reads "25
    // bolts".
    const Case cases[] = {
        {[] { Ui().UIConfirm()->QuitApplication(); }, UIType::Confirm, "Exit Game",
         "Would you like to <#FF0000FF>exit the game</color>?"},
        {[] { Ui().UIConfirm()->EnableTutorial(); }, UIType::Confirm, "Display Tutorial",
         "Would you like the tutorial to be played on the next game play?"},
        {[] { Ui().UIConfirm()->ResetGame(); }, UIType::Confirm, "Reset Game",
         "Are you sure you want to <#FF0000FF>reset the game</color>?"},
        {[] { Ui().UIConfirm()->RewardBasedVideoAdCurrency(); }, UIType::Confirm, "Reward Video Ad",
         "View this ad to receive <#FFC83CFF>25 bolts</color>?"},
        {[] { Ui().UIInfo()->Hacked(); }, UIType::Info, "Hacked", "Change save file back to original data!"},
        {[] { Ui().UIInfo()->FailedInternetConnection(); }, UIType::Info, "Rewarded Ad",
         "Please check your internet connection and try again."},
        {[] { Ui().UIInfo()->VersionInfo(); }, UIType::Info, "Version", "v" + engine::Application::Version()},
        {[] { Ui().UIInfo()->SentFeedback(); }, UIType::Info, "Feedback",
         "Successfully sent. Thank you for the feedback!"},
        {[] { Ui().UIInfo()->FailedShopItemPurchase(); }, UIType::Info, "Purchase",
         "Purchase failed, not enough <#FFC83CFF>bolts</color>."},
        {[] { Ui().UIInfo()->FailedToLoadRewardBasedVideoAd(); }, UIType::Info, "Rewarded Ad",
         "Rewarded ad is not available. Please try again later!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Going back to the menu first keeps the previous case's dialog from lying under the next
        // one.
        Reach(UIType::MainMenu);
        c.open();
        EXPECT_EQ(Ui().ActiveUI(), c.dialog);
        const bool confirm = c.dialog == UIType::Confirm;
        const engine::ui::Text* title = confirm ? Ui().UIConfirm()->TitleText() : Ui().UIInfo()->TitleText();
        const engine::ui::Text* content =
            confirm ? Ui().UIConfirm()->ContentText() : Ui().UIInfo()->ContentText();
        EXPECT_EQ(title->GetText(), c.title);
        EXPECT_EQ(content->GetText(), c.content);
    }
}

TEST_F(UIScreensTest, ResetGameFromTheOptionsClearsProgressAndReturnsToTheMenu) {
    // All of these differ from the values expected after the reset, so a field the reset forgets
    // makes its check fail.
    Data().Coin = 300;
    Data().HighScore = 40;
    Data().TutorialEnabled = false;
    Game().IncrementGamePlayCounter();
    Ui().DisplayUIOptions();
    // This only opens the question; the reset is carried out by the Yes below.
    Ui().UIOptions()->ConfirmResetGame();
    ASSERT_EQ(Ui().ActiveUI(), UIType::Confirm);
    Ui().UIConfirm()->Yes();

    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    // The Options and Confirm entries must be gone as well, leaving the same stack as after a
    // launch.
    EXPECT_EQ(Ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    // This is the controller's own counter, which stays at 0. The saved counter of the same name,
    // checked below, already stands at 1.
    EXPECT_EQ(Game().GamePlayCounter(), 0);
    EXPECT_EQ(Data().Coin, 0);
    EXPECT_EQ(Data().HighScore, 0);
    EXPECT_TRUE(Data().TutorialEnabled);
    EXPECT_TRUE(Ui().RewardActive());
    // The reset record counts the menu just shown as its first play.
    EXPECT_EQ(Data().GamePlayCounter, 1);
    EXPECT_TRUE(Ui().UIOptions()->TutorialToggle()->IsOn());
}

TEST_F(UIScreensTest, GameOverRecordsTheBestScoreAndTheLastTenNewestFirst) {
    Ui().DisplayUIGame();
    ASSERT_EQ(World().CurrentGameState(), State::GamePlaying);
    // Set to the highest score of the loop, so none of the twelve games beats it and the record
    // must still be 12 afterwards.
    Data().HighScore = 12;
    // Twelve results go into a list of ten: 1 and 2, the oldest, drop off the end and 12 stands
    // first.
    for (int score = 1; score <= 12; ++score) {
        Game().SetScore(score, 0.0f);
        Ui().DisplayUIGameOver();
        ASSERT_EQ(Ui().ActiveUI(), UIType::GameOver);
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        // Game over is admitted only from the game screen, so without this call the next round's
        // DisplayUIGameOver would be refused.
        Ui().DisplayUIGame(); // a new game, which hides the game-over screen
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
    EXPECT_EQ(Data().GameOverScoreList, (std::vector<std::int32_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(Data().HighScore, 12);

    Game().SetScore(1234, 0.0f);
    Ui().DisplayUIGameOver();
    EXPECT_EQ(Data().HighScore, 1234);
    // The expected text uses the same number formatter as a helper, so this checks the label and
    // the value, not how digits are grouped.
    EXPECT_EQ(Ui().UIGameOver()->ScoreText()->GetText(),
              "Score " + game::GameController::NumberToStringCommaNumber(1234));
    EXPECT_EQ(Ui().UIGameOver()->HighScoreText()->GetText(),
              "Best " + game::GameController::NumberToStringCommaNumber(1234));
}

TEST_F(UIScreensTest, TheMainMenuEndsAGameOnlyWhenComingBackFromIt) {
    // Taken after the launch, so the menu shown there is already in the count.
    const int plays = Data().GamePlayCounter;
    // From the options a game in progress goes on.
    Ui().DisplayUIGame();
    World().SetGameState(State::GamePlaying);
    // Reach changes the stack but the game state stays GamePlaying, which allows the options to be
    // visited from the menu with a game in progress.
    Reach({UIType::Display, UIType::MainMenu});
    Ui().DisplayUIOptions();
    Ui().DisplayUIMainMenu();
    EXPECT_EQ(World().CurrentGameState(), State::GamePlaying);

    // Home from the pause screen ends it.
    Reach({UIType::Display, UIType::Game});
    Ui().DisplayUIPause();
    Ui().DisplayUIMainMenu();
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(World().CurrentGameState(), State::GameNotPlaying);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The two match the two DisplayUIMainMenu calls above. Coming back from the options counts
    // too, although it does not end the game.
    EXPECT_EQ(Data().GamePlayCounter, plays + 2);

    // The count stops at its limit instead of turning negative.
    Data().GamePlayCounter = 2147483647;
    Reach({UIType::Display, UIType::Game});
    Ui().DisplayUIPause();
    Ui().DisplayUIMainMenu();
    EXPECT_EQ(Data().GamePlayCounter, 2147483647);
}

TEST_F(UIScreensTest, OptionsLayouts) {
    game::UIOptions& options = *Ui().UIOptions();
    Data().BackgroundMusicVolume = 0.25f;
    Data().VibrateEnabled = false;
    // UpdateGameUI carries the saved values into the controls. The steps after it go the other
    // way, from a changed control into the save.
    options.UpdateGameUI();
    EXPECT_FLOAT_EQ(options.BackgroundMusicSlider()->Value(), 0.25f);
    EXPECT_FALSE(options.VibrateToggle()->IsOn());
    // A toggle's change is stored as the toggle's state.
    options.VibrateToggle()->SetIsOn(true);
    EXPECT_TRUE(Data().VibrateEnabled);
    options.BackgroundMusicSlider()->SetValue(0.75f);
    EXPECT_FLOAT_EQ(Data().BackgroundMusicVolume, 0.75f);

    // The image layout switches between two sprites; the stored volume stays.
    options.SetUIOptionsType(game::UIOptions::UIOptionsType::Image);
    options.UpdateGameUI();
    // The sprite is remembered while music is enabled; one switch must show another sprite and a
    // second must bring this same one back.
    const engine::Sprite* on = options.MusicImage()->GetSprite();
    ASSERT_NE(on, nullptr);
    options.SwitchBackgroundMusic();
    EXPECT_FALSE(Data().BackgroundMusicEnabled);
    EXPECT_NE(options.MusicImage()->GetSprite(), on);
    options.SwitchBackgroundMusic();
    EXPECT_TRUE(Data().BackgroundMusicEnabled);
    EXPECT_EQ(options.MusicImage()->GetSprite(), on);
    // Switching flips only the enabled flag, so the 0.75 from the slider survives both switches.
    EXPECT_FLOAT_EQ(Data().BackgroundMusicVolume, 0.75f);
    // Vibration was turned on through the toggle earlier, so a single switch turns it off.
    options.SwitchVibrate();
    EXPECT_FALSE(Data().VibrateEnabled);
}

TEST_F(UIScreensTest, CreditButtonsGatherInTheLayoutsContainer) {
    const game::UICredits& credits = *Ui().UICredits();
    // The fixture asks for the vertical layout: the row's buttons and the free
    // one moved there on creation.
    EXPECT_EQ(credits.CreditsVerticalLayoutGroupTransform()->ChildCount(), 3);
    // Empty containers show that the buttons were moved and not copied: the total of three is
    // found in the vertical group alone.
    EXPECT_EQ(credits.CreditsHorizontalLayoutGroupTransform()->ChildCount(), 0);
    EXPECT_EQ(credits.CreditsCustomLayoutGroupTransform()->ChildCount(), 0);
    EXPECT_EQ(credits.DeveloperTitleText()->GetText(), "Developer");
    EXPECT_TRUE(credits.AndroidDeveloperContentText()->Object().ActiveSelf());
    EXPECT_FALSE(credits.IOSDeveloperContentText()->Object().ActiveSelf());
}

} // namespace
