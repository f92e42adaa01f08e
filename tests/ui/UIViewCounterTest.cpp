// The coin and score counters count from the number on screen to the saved
// amount on scaled time, truncating towards zero on the way.

#include "ScreenTest.h"

#include "flow/GameController.h"
#include "ui/UIViewCoin.h"
#include "ui/UIViewScore.h"

namespace {

using namespace screentest;
using game::GameController;

// Launches with a large saved coin amount and looks up both counters, which the tests then drive
// through GameController.
class UIViewCounterTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game::SaveGameData data;
        data.Coin = 1234567;
        WriteSave(data);
        Launch();
        coins = engine::FindFirst<game::UIViewCoin>();
        score = engine::FindFirst<game::UIViewScore>();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use both pointers unchecked.
        ASSERT_NE(coins, nullptr);
        ASSERT_NE(score, nullptr);
    }
    // Takes one reading after each frame, so entry k - 1 holds the number shown after k frames.
    std::vector<int> CoinsOverFrames(int frames) {
        std::vector<int> shown;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            shown.push_back(coins->CoinAmount());
        }
        return shown;
    }

    game::UIViewCoin* coins = nullptr;
    game::UIViewScore* score = nullptr;
};

// No frame is run here: the saved amount is there right after launch, without counting up from
// zero.
TEST_F(UIViewCounterTest, TheFirstFrameShowsTheSavedAmount) {
    EXPECT_EQ(coins->CoinAmount(), 1234567);
    EXPECT_EQ(coins->CoinText()->GetText(), GameController::NumberToStringCommaNumber(1234567));
    EXPECT_EQ(score->ScoreText()->GetText(), "0");
}

TEST_F(UIViewCounterTest, ACountShowsItsStartThenTruncatedStepsAndEndsOnTheTarget) {
    GameController::Instance()->SetCoin(7, 0.0f);
    ASSERT_EQ(coins->CoinAmount(), 7);

    // 7 → 0 over 0.3 s (18 frames): 7 - 7·k/18 truncated, never a whole number before the end.
    GameController::Instance()->SetCoin(0, 0.3f);
    EXPECT_EQ(coins->CoinAmount(), 7) << "the first step shows the start";
    // After one frame 7 - 0.39 = 6.61 shows 6; after sixteen 7 - 6.22 = 0.78 already shows 0. The
    // frames that follow pass the 18th, where the count ends.
    EXPECT_EQ(CoinsOverFrames(17), (std::vector<int>{6, 6, 5, 5, 5, 4, 4, 3, 3, 3, 2, 2, 1, 1, 1, 0, 0}));
    Frames(2);
    EXPECT_EQ(coins->CoinText()->GetText(), "0");

    // And upwards: 0 → 7.
    GameController::Instance()->AddCoin(7, 0.3f);
    // Upwards, truncation holds the number back: frame 17 gives 6.61 and shows 6, so 7 appears
    // only at the end.
    EXPECT_EQ(CoinsOverFrames(17), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6}));
    Frames(2);
    EXPECT_EQ(coins->CoinAmount(), 7);
}

TEST_F(UIViewCounterTest, ASecondChangeContinuesFromTheNumberShown) {
    GameController::Instance()->SetScore(0, 0.0f);
    GameController::Instance()->SetScore(600, 1.0f);
    Frames(30);
    const int shown = score->ScoreAmount();
    // Half of the second has passed, so about 300 is expected.
    ASSERT_GT(shown, 250);
    ASSERT_LT(shown, 350);

    GameController::Instance()->SetScore(0, 0.5f);
    EXPECT_EQ(score->ScoreAmount(), shown);
    Frames(1);
    EXPECT_LT(score->ScoreAmount(), shown);
    // About 300 in 30 frames is some 10 a frame, so 30 leaves room.
    EXPECT_GT(score->ScoreAmount(), shown - 30) << "it never jumps back to the old start";
    Frames(30);
    EXPECT_EQ(score->ScoreAmount(), 0);
}

TEST_F(UIViewCounterTest, ACountStandsStillWhileTheGameIsPaused) {
    GameController::Instance()->SetCoin(0, 0.0f);
    GameController::Instance()->SetCoin(100, 0.5f);
    Frames(6);
    const int shown = coins->CoinAmount();
    engine::Time::SetTimeScale(0.0f);
    // Twice the length of the whole count, so any progress during the pause would show.
    Frames(60);
    EXPECT_EQ(coins->CoinAmount(), shown);
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(coins->CoinAmount(), 100);
}

} // namespace
