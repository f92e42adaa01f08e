// The ad controller against the local network in test mode: nothing asked
// before the age answer and the tags each answer calls for, the interstitial's
// pacing on game time, reloads and initialisation retried with a growing wait,
// the rewarded video paying the promised amount once on real time, and the
// sound given back on every way an ad can end.

#include "support/LocalAdClose.h"
#include "ui/ScreenTest.h"

#include "ads/AdController.h"
#include "ads/UIPrivacyController.h"
#include "flow/GameController.h"

#include "engine/ads/LocalAdNetwork.h"
#include "engine/ui/UI.h"

namespace {

using namespace screentest;
using game::AdController;
using game::UIPrivacyController;
using namespace engine::ads;

class AdControllerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Reports a connection whatever the test machine has; the offline case further down puts
        // its own answer in place of this one.
        engine::Application::SetReachabilityOverride(
            [] { return engine::Application::Reachability::ReachableViaLocalAreaNetwork; });
        Install();
    }
    void TearDown() override {
        // The override is static and would otherwise carry over into the next test.
        engine::Application::SetReachabilityOverride({});
        ScreenTest::TearDown();
    }

    // A fresh local network (after a reset the engine makes one of its own).
    void Install() {
        // Ads takes ownership, and the raw pointer kept here only observes. It goes stale when the
        // engine is reset or another network is set, so each Engine::Reset in a test must be
        // followed by Install before `network` is used again.
        auto owned = std::make_unique<LocalAdNetwork>();
        network = owned.get();
        Ads::SetNetwork(std::move(owned));
    }

    // These accessors dereference the instance unchecked, so they may be called only while a scene
    // with these controllers is running.
    static AdController& Ads() { return *AdController::Instance(); }
    static UIPrivacyController& Privacy() { return *UIPrivacyController::Instance(); }
    static game::GameController& Game() { return *game::GameController::Instance(); }

    // First start: the gate is answered older than thirteen.
    void StartAnswered() {
        Launch("AdsFlow");
        Privacy().SubmitPrivacyOverThirteen();
        Frames(1);
    }

    // Runs whole frames and rounds a part frame up: 1.25 s in steps of 0.1 s takes 13 frames.
    static void Seconds(float seconds, float step = 0.1f) {
        Frames(static_cast<int>(std::ceil(seconds / step)), step);
    }

    void CloseFullScreen() { testsupport::CloseLocalFullScreenAd(*network, 0.1); }

    // Counts over the network's whole log since Install, so the first load gives 1 and each reload
    // adds 1.
    int RequestsOf(const std::string& format) const {
        int count = 0;
        for (const auto& request : network->Requests()) {
            count += request.format == format ? 1 : 0;
        }
        return count;
    }

    LocalAdNetwork* network = nullptr;
};

TEST_F(AdControllerTest, NothingIsRequestedBeforeTheAgeAnswerAndEachAnswerSetsItsTags) {
    struct Case {
        const char* name;
        bool underThirteen;
        bool optOut;
        RequestConfiguration expected;
    };
    // For an older player the last flag follows the opt-out. In the younger row it is expected
    // true with optOut false, so the age alone must set it.
    const Case cases[] = {
        {"older", false, false,
         {ChildDirectedTag::Unspecified, UnderAgeOfConsentTag::True, ContentRating::T, false}},
        {"older, opted out", false, true,
         {ChildDirectedTag::Unspecified, UnderAgeOfConsentTag::True, ContentRating::T, true}},
        {"younger", true, false, {ChildDirectedTag::True, UnderAgeOfConsentTag::True, ContentRating::G, true}},
    };
    for (const Case& c : cases) {
        // Each case needs a new player: the reset drops the running objects and removing the file
        // drops what the case before it saved. Install comes after the reset and before Launch, so
        // that the log starts empty and catches the first request.
        engine::Engine::Reset();
        engine::Assets::SetRoot(TEST_FIXTURES);
        std::filesystem::remove(dataDir / "GameData.dat");
        Install();
        Launch("AdsFlow");
        Frames(5);
        EXPECT_TRUE(network->Requests().empty()) << c.name << ": nothing before the answer";
        // Set before the answer, because the answer sends the requests and each one is logged with
        // the configuration it had then.
        Data().CCPAComplianceEnabled = c.optOut;
        c.underThirteen ? Privacy().SubmitPrivacyUnderThirteen() : Privacy().SubmitPrivacyOverThirteen();
        Frames(1);
        EXPECT_EQ(RequestsOf("banner"), 1) << c.name;
        EXPECT_EQ(RequestsOf("interstitial"), 1) << c.name;
        EXPECT_EQ(RequestsOf("rewarded"), 1) << c.name;
        for (const auto& request : network->Requests()) {
            EXPECT_EQ(request.configuration, c.expected) << c.name << " " << request.format;
        }
    }
}

TEST_F(AdControllerTest, OneInterstitialPerTwoMinutesOfGameTime) {
    StartAnswered();
    Ads().DisplayInterstitial();
    EXPECT_TRUE(network->FullScreenAdShowing());
    EXPECT_FALSE(Ads().InterstitialReady());
    CloseFullScreen();
    EXPECT_FALSE(network->FullScreenAdShowing());
    Frames(1); // the used ad is replaced
    EXPECT_EQ(RequestsOf("interstitial"), 2);

    // Too soon: nothing shows, however long the game-over screen stays up.
    engine::Time::SetTimeScale(0.0f);
    // Real time runs on for 300 s, well past the two minutes, while game time stands still. Pacing
    // that counted real time would show an ad here.
    Seconds(300.0f, 1.0f);
    Ads().DisplayInterstitial();
    EXPECT_FALSE(network->FullScreenAdShowing());

    engine::Time::SetTimeScale(1.0f);
    // About 3 s of game time had passed before the pause.
    Seconds(110.0f);
    // About 3 + 110 = 113 s of game time is still short of the 120 s; the next 10 s bring it to
    // about 123.
    EXPECT_FALSE(Ads().InterstitialReady());
    Seconds(10.0f);
    EXPECT_TRUE(Ads().InterstitialReady());
    Ads().DisplayInterstitial();
    EXPECT_TRUE(network->FullScreenAdShowing());
}

TEST_F(AdControllerTest, FailedLoadsAndInitialisationsAreRetriedWithAGrowingWait) {
    // The next two attempts of each kind fail. The counts are set before the launch, so the very
    // first attempts are already hit.
    network->Test().failInitializations = 2;
    network->Test().failInterstitialLoads = 2;
    StartAnswered();
    EXPECT_FALSE(Ads().IsInitialized());
    EXPECT_EQ(Ads().InterstitialReloadDelay(), AdController::kFirstReloadDelay);
    // With a first delay of d, the loads go out at about 0, d and 3d: the second failure doubles
    // the wait, and the third load succeeds and puts the delay back to 0. The extra 0.2 s steps
    // safely past each deadline.
    Seconds(AdController::kFirstReloadDelay + 0.2f);
    EXPECT_EQ(RequestsOf("interstitial"), 2);
    EXPECT_EQ(Ads().InterstitialReloadDelay(), 2 * AdController::kFirstReloadDelay);
    Seconds(2 * AdController::kFirstReloadDelay + 0.2f);
    EXPECT_EQ(RequestsOf("interstitial"), 3);
    EXPECT_EQ(Ads().InterstitialReloadDelay(), 0.0f);
    Ads().DisplayInterstitial();
    EXPECT_TRUE(network->FullScreenAdShowing()) << "a failed first load does not end interstitials";
    EXPECT_TRUE(Ads().IsInitialized()) << "initialisation was tried again after 1 s and then 2 s";
}

TEST_F(AdControllerTest, TheRewardedVideoPaysThePromisedAmountOnceOnRealTime) {
    StartAnswered();
    const int before = Data().Coin;
    const int promised = Game().RewardVideoAmount();
    EXPECT_EQ(promised, 25) << "the fixture's amount";
    EXPECT_TRUE(Ads().IsRewardBasedVideoAdLoaded());
    Ads().DisplayRewardBasedVideo();
    ASSERT_TRUE(network->FullScreenAdShowing());
    // The game-over screen stops game time; the reward must come anyway.
    engine::Time::SetTimeScale(0.0f);
    // Covers the clip, the wait before the payment and half a second to spare. The coins are then
    // checked with the ad still open, so the payment must not depend on the player closing it.
    Seconds(LocalAdNetwork::kRewardedClipSeconds + AdController::kRewardDelay + 0.5f);
    EXPECT_EQ(Data().Coin, before + promised);
    CloseFullScreen();
    // Runs on after the closing, so that a second payment set off by it would show up.
    Seconds(2.0f);
    EXPECT_EQ(Data().Coin, before + promised) << "paid once";
    EXPECT_FALSE(Ads().AudioHeldForAd());

    // Closed early: nothing paid, the sound back.
    Ads().DisplayRewardBasedVideo();
    ASSERT_TRUE(network->FullScreenAdShowing());
    Seconds(1.0f);
    CloseFullScreen();
    // Waits out a whole clip length after the early close, so a reward timer left running would be
    // caught.
    Seconds(LocalAdNetwork::kRewardedClipSeconds);
    EXPECT_EQ(Data().Coin, before + promised);
    EXPECT_FALSE(Ads().AudioHeldForAd());
}

TEST_F(AdControllerTest, AnAdThatFailsToOpenGivesTheSoundBackAndIsReplaced) {
    StartAnswered();
    // One failure is for the interstitial and one for the rewarded video.
    network->Test().failShows = 2;
    Ads().DisplayInterstitial();
    // The sound is taken as soon as the ad is asked to show; the failure is only dealt with by the
    // next frame, which gives it back.
    EXPECT_TRUE(Ads().AudioHeldForAd());
    Frames(1);
    EXPECT_FALSE(Ads().AudioHeldForAd());
    Ads().DisplayRewardBasedVideo();
    Frames(1);
    EXPECT_FALSE(Ads().AudioHeldForAd());
    // One more frame lets the replacements be requested, which makes two per format: the first
    // load and the reload.
    Frames(1);
    EXPECT_EQ(RequestsOf("interstitial"), 2);
    EXPECT_EQ(RequestsOf("rewarded"), 2);
}

TEST_F(AdControllerTest, TheBannerSlotTakesTheNetworksBannerElseOurPlaceholderAndHidesWithIt) {
    struct Case {
        const char* what;
        bool online;
        int failedBannerLoads;
        bool networkBanner;
    };
    const Case cases[] = {
        {"online", true, 0, true},
        {"offline", false, 0, false},
        {"the network's banner failed to load", true, 1, false},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        engine::Assets::SetRoot(TEST_FIXTURES);
        std::filesystem::remove(dataDir / "GameData.dat");
        Install();
        network->Test().failBannerLoads = c.failedBannerLoads;
        // The override is still set after this pass of the loop, so the lambda holds its own copy
        // of the value instead of a reference into the case.
        const bool online = c.online;
        engine::Application::SetReachabilityOverride([online] {
            return online ? engine::Application::Reachability::ReachableViaLocalAreaNetwork
                          : engine::Application::Reachability::NotReachable;
        });
        StartAnswered();
        EXPECT_EQ(network->VisibleBannerCount(), 0) << c.what << ": requested hidden";
        EXPECT_FALSE(Ads().PlaceholderDisplaying()) << c.what;
        Ads().DisplayBanner();
        Frames(1);
        // Exactly one of the two fills the slot: a row with networkBanner expects 1 banner and no
        // placeholder, the others 0 banners and the placeholder.
        EXPECT_EQ(network->VisibleBannerCount(), c.networkBanner ? 1 : 0) << c.what;
        EXPECT_EQ(Ads().PlaceholderDisplaying(), !c.networkBanner) << c.what;
        Ads().HideBanner();
        EXPECT_EQ(network->VisibleBannerCount(), 0) << c.what;
        EXPECT_FALSE(Ads().PlaceholderDisplaying()) << c.what;
    }
}

TEST_F(AdControllerTest, AFailedBannerShownMeanwhileGivesWayToThePlaceholderWhoseClickOpensOurPage) {
    network->Test().failBannerLoads = 1;
    // The delay keeps the load pending through the single frame of StartAnswered, so the banner is
    // asked for before the failure is known. The 1 s run below then passes the 0.5 s mark.
    network->Test().loadDelay = 0.5f;
    StartAnswered();
    Ads().DisplayBanner();
    EXPECT_FALSE(Ads().PlaceholderDisplaying()) << "the network's banner is still on its way";
    Seconds(1.0f);
    EXPECT_TRUE(Ads().PlaceholderDisplaying());

    std::vector<std::string> opened;
    // Records the address instead of opening a browser, and returns true to report it as opened.
    engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    engine::FindObjectByPath("Ads/Ad Canvas/Placeholder Banner")->GetComponent<engine::ui::Button>()->Press();
    // Cleared before the test ends, because the opener refers to the local `opened`.
    engine::Application::SetUrlOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{AdController::kPlaceholderPageURL}));
}

} // namespace
