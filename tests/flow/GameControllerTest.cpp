// Score and coins, play time, number formatting and the game-wide services.

#include "support/DataFolderTest.h"

#include "common/Culture.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveFile.h"
#include "save/SaveGameController.h"

#include "engine/input/Input.h"

#include <functional>
#include <locale>

using namespace engine;
using game::GameController;
using game::SaveGameController;

namespace {

// Groups digits in threes with commas, whatever locales the machine has installed, so the number
// test gives the same text everywhere.
struct CommaGroupsOfThree : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    // The string holds one char of value 3, not the digit '3'. The last group size given repeats,
    // so 1234567 becomes 1,234,567.
    std::string do_grouping() const override { return "\3"; }
};

// Loads the flow scene for each test and keeps the two controllers it creates. Tests change score
// and coins through one controller and read them back through the other, in memory with Data() or
// from the save file with CoinOnDisk().
class GameControllerTest : public testsupport::DataFolderTest {
protected:
    GameController* game = nullptr;
    SaveGameController* save = nullptr;

    void SetUp() override {
        DataFolderTest::SetUp();
        SceneManager::LoadSceneNow("FlowWorld");
        game = GameController::Instance();
        save = SaveGameController::Instance();
        // A fatal failure here makes the framework skip the test body, so tests may use both
        // pointers without checking them.
        ASSERT_NE(game, nullptr);
        ASSERT_NE(save, nullptr);
    }
    void TearDown() override {
        // These settings are global to the process and would leak into the next test. The URL
        // opener matters most: the rating test's lambda refers to a local vector that is gone once
        // the test body returns.
        Application::SetUrlOpener(nullptr);
        Application::SetReachabilityOverride(nullptr);
        Time::SetTargetFrameRate(-1);
        Time::SetVSyncCount(0);
        Input::SetMultiTouchEnabled(true);
        DataFolderTest::TearDown();
    }
    game::SaveGameData& Data() { return save->SaveGameData(); }
    int CoinOnDisk() {
        // The file is read after pending saves have finished, otherwise it could still hold the
        // previous total. EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_TRUE(save->WaitForSaves());
        return game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat")).Coin;
    }
};

TEST_F(GameControllerTest, ScoreChangesClampOnlyWhenSetAndAreNeverSaved) {
    // Taken before any change, so the comparison at the end shows that none of the score calls
    // touched the file.
    const std::string onDisk = ReadFile(dataDir / "GameData.dat");
    game->SetScore(-5, 0.0f);
    EXPECT_EQ(Data().Score, 0);
    game->SetScore(10, 1.0f);
    // Adding does not clamp at zero as setting does: 10 - 25 stays at -15.
    game->AddScore(-25, 0.0f);
    EXPECT_EQ(Data().Score, -15);
    // A score at its limit stays there instead of turning negative.
    game->SetScore(2147483647, 0.0f);
    // 2147483647 is the largest 32-bit int, so a plain addition of 3 would overflow.
    game->AddScore(3, 0.0f);
    EXPECT_EQ(Data().Score, 2147483647);
    EXPECT_EQ(ReadFile(dataDir / "GameData.dat"), onDisk);
}

TEST_F(GameControllerTest, CoinChangesAreSavedAtOnce) {
    // Each step works on the total left by the one before, so their order matters: 0 + 7 = 7, 7 -
    // 3 = 4, and taking 10 from 4 stops at 0. Setting -4 also gives 0, while adding -2 to 0 is
    // kept as -2. Removing -1 at the limit amounts to adding 1, which must not wrap either.
    const std::pair<std::function<void()>, int> steps[] = {
        {[this] { game->AddCoin(7, 0.5f); }, 7},
        {[this] { game->RemoveCoin(3, 0.5f); }, 4},
        {[this] { game->RemoveCoin(10, 0.5f); }, 0},
        {[this] { game->SetCoin(25, 0.0f); }, 25},
        {[this] { game->SetCoin(-4, 0.0f); }, 0},
        {[this] { game->AddCoin(-2, 0.0f); }, -2},
        // At the limit a pickup keeps the total there instead of wrapping round.
        {[this] { game->SetCoin(2147483647, 0.0f); }, 2147483647},
        {[this] { game->AddCoin(1, 0.0f); }, 2147483647},
        {[this] { game->RemoveCoin(-1, 0.0f); }, 2147483647},
    };
    for (const auto& [change, coin] : steps) {
        change();
        EXPECT_EQ(Data().Coin, coin);
        // Checked after every step, so a change that reached memory but not the file fails at that
        // step.
        EXPECT_EQ(CoinOnDisk(), coin);
    }
}

TEST_F(GameControllerTest, PlayTimeCountsOnlyDuringAGameAndIsTheScoreInWholeSeconds) {
    // Just over a second passes with no game started, and the clock must not move.
    Frames(61);
    EXPECT_EQ(game->GamePlayTime(), 0.0f);
    game::WorldController::Instance()->StartGame();
    Frames(174); // 2.9 s at 60 frames a second
    EXPECT_NEAR(game->GamePlayTime(), 2.9f, 1e-3f);
    // Whole seconds are cut off, not rounded: 2.9 s gives 2.
    EXPECT_EQ(Data().Score, 2);
    game::WorldController::Instance()->GameOver();
    // Another second after the end of the game must add nothing to the 2.9 s.
    Frames(60);
    EXPECT_NEAR(game->GamePlayTime(), 2.9f, 1e-3f);
}

TEST_F(GameControllerTest, NumbersUseTheCurrentCulturesGrouping) {
    // The locale takes ownership of the facet and deletes it with its last copy, so the bare new
    // needs no matching delete.
    game::Culture::SetCurrent(std::locale(std::locale::classic(), new CommaGroupsOfThree));
    EXPECT_EQ(GameController::NumberToStringCommaNumber(1234567), "1,234,567");
    EXPECT_EQ(GameController::NumberToStringCommaNumber(-1234), "-1,234");
    EXPECT_EQ(GameController::NumberToStringCommaNumber(999), "999");
    // The classic locale has no grouping, so the same number comes out plain. This also puts the
    // culture back for later tests.
    game::Culture::SetCurrent(std::locale::classic());
    EXPECT_EQ(GameController::NumberToStringCommaNumber(1234567), "1234567");
}

TEST_F(GameControllerTest, TheFirstFrameAppliesTheFrameRateAndMultiTouch) {
    // Switched on first, so that finding it off afterwards proves the frame changed it.
    Input::SetMultiTouchEnabled(true);
    Frames(1);
    EXPECT_EQ(Time::TargetFrameRate(), 30);
    EXPECT_EQ(Time::VSyncCount(), 2);
    EXPECT_FALSE(Input::MultiTouchEnabled());
}

TEST_F(GameControllerTest, TheCurrencyTakesTheColourOfItsText) {
    EXPECT_EQ(game->CurrencyDisplayColor().ToHex(), "ECE058FF");
}

TEST_F(GameControllerTest, PauseStopsGameTimeAndResumeRestartsIt) {
    game->PauseGame();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    game->ResumeGame();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameControllerTest, InternetIsAvailableOnAnyReachability) {
    using R = Application::Reachability;
    for (const auto& [reachability, available] :
         {std::pair{R::NotReachable, false}, std::pair{R::ReachableViaCarrierDataNetwork, true},
          std::pair{R::ReachableViaLocalAreaNetwork, true}}) {
        // The value is copied into a new name because a structured binding cannot be captured
        // directly before C++20.
        Application::SetReachabilityOverride([r = reachability] { return r; });
        EXPECT_EQ(game->CheckInternetAvailability(), available);
    }
}

TEST_F(GameControllerTest, StorePagesComeFromTheProjectFolderAndTheAppleId) {
    // The project name is the folder above assets. In the expected Android address it appears in
    // lower case without its hyphen and space: "Bolt-Brawl Deluxe" becomes boltbrawldeluxe.
    const std::filesystem::path project = dataDir / "Bolt-Brawl Deluxe" / "assets";
    std::filesystem::create_directories(project);
    Assets::SetRoot(project);
    SceneObject* object = SceneObject::Create("Settings");
    auto* settings = object->AddComponent<GameController>(); // a duplicate: only its settings are used here
    settings->OnValidate();
    EXPECT_EQ(settings->AndroidURL(),
              "https://play.google.com/store/apps/details?id=com.nimbrel.boltbrawldeluxe");
    EXPECT_EQ(settings->IOSURL(), "https://apps.apple.com/ca/app/id0?mt=8");
    // The asset root is global, so it goes back to the fixtures for the tests that follow.
    Assets::SetRoot(TEST_FIXTURES);
}

TEST_F(GameControllerTest, RatingOpensTheStorePageInTheBrowser) {
    std::vector<std::string> opened;
    // Takes the browser's place and notes each address, so nothing really opens.
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    game->SetAndroidURL("https://play.google.com/store/apps/details?id=com.nimbrel.boltbrawl");
    game->SetIOSURL("https://apps.apple.com/ca/app/id7?mt=8");
    game->RateGame();
    // Both store addresses are set, yet exactly one page opens, the Android one.
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.nimbrel.boltbrawl"}));
}

TEST_F(GameControllerTest, EditorCommandsCheckUrlsAndCopyAdUnitNames) {
    testsupport::LogCapture log;
    game->SetAndroidURL("");
    game->SetIOSURL("");
    game->TestAndroidURL();
    game->TestIOSURL();
    EXPECT_TRUE(log.Contains(
        "Build Error - Android store page URL not setup properly.\nWill fail android publish build."));
    EXPECT_TRUE(
        log.Contains("Build Error - iOS store page URL not setup properly.\nWill fail iOS publish build."));
    // One error for each empty address, and no others.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    game->SetIOSURL("https://apps.apple.com/ca/app/id7?mt=8");
    // With an address set, the same command copies it to the clipboard.
    game->TestIOSURL();
    EXPECT_EQ(Application::Clipboard(), "https://apps.apple.com/ca/app/id7?mt=8");

    const std::pair<const char*, const char*> names[] = {
        {"AdMobBannerName", "BoltBrawl_Android_Banner"},
        {"AdMobInterstitialName", "BoltBrawl_Android_Interstitial"},
        {"AdMobRewardedVideoName", "BoltBrawl_Android_RewardedVideo"},
    };
    for (const auto& [command, name] : names) {
        // The commands are called by name. A failed call stops the test here, since the clipboard
        // would still hold the text of the command before.
        ASSERT_TRUE(game->CallOperation(command));
        EXPECT_EQ(Application::Clipboard(), name);
    }
}

} // namespace
