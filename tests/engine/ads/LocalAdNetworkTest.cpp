// The built-in ad network in test mode: completions in later frames, the
// request configuration deciding the creative, full-screen ads that take all
// input and close only when allowed, rewards only for a clip watched to the
// end, banners at the screen's edge, and every forced failure.

#include "support/EngineFixture.h"
#include "support/TestDisplay.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <optional>

using namespace engine;
using namespace engine::ads;

namespace {

// Drives the built-in ad network through real platform events and rendered frames in a small test
// window. SetUp installs a new network and keeps a raw pointer to it; tests set failures and
// delays through Test(), request ads, then advance frames, because results arrive later than the
// call. Watch turns an ad's callbacks into counters, Key and Press feed input through the normal
// dispatch, and PixelAt reads back what was drawn. Positions in the tests are derived from this
// width and height.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

class LocalAdNetworkTest : public testsupport::EngineTest {
protected:
    // Runs once for the whole suite, so the tests share one display.
    static void SetUpTestSuite() { testsupport::OpenTestDisplay(kWidth, kHeight); }

    void SetUp() override {
        EngineTest::SetUp();
        // On black, a pixel whose channels add up to 0 means that nothing was drawn there.
        Display::SetClearColor(Color::Black());
        auto owned = std::make_unique<LocalAdNetwork>();
        // Taken before the move, because Ads owns the network from then on. After Engine::Reset
        // the current network has to be fetched from Ads again.
        network = owned.get();
        Ads::SetNetwork(std::move(owned));
    }

    // Requests an ad, runs the one frame its completion needs and returns it, or null on failure
    // with the reason in lastError.
    std::shared_ptr<FullScreenAd> Load(AdFormat format) {
        std::shared_ptr<FullScreenAd> loaded;
        std::optional<AdError> failure;
        // Writes to this function's locals by reference, so the completion has to arrive within
        // the single frame run below. A loadDelay longer than that must not be used with this
        // helper; the delayed case calls LoadInterstitial directly.
        const auto done = [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            loaded = std::move(ad);
            failure = std::move(error);
        };
        format == AdFormat::Interstitial ? network->LoadInterstitial("unit-i", done)
                                         : network->LoadRewarded("unit-r", done);
        EXPECT_EQ(loaded, nullptr) << "completions come in a later frame";
        Frames(1);
        // Replaced on each load, so a success clears the error of an earlier failure.
        lastError = failure;
        return loaded;
    }

    // Counts the events of an ad.
    struct Events {
        int opened = 0, closed = 0, failed = 0, rewards = 0;
    };
    // The callbacks keep a reference to events, which must therefore still exist whenever the ad
    // can fire one.
    static void Watch(FullScreenAd& ad, Events& events) {
        ad.onOpened = [&events] { events.opened++; };
        ad.onClosed = [&events] { events.closed++; };
        ad.onFailedToOpen = [&events](const AdError&) { events.failed++; };
    }

    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        PlatformEvents::Dispatch(e);
    }
    // Sends button down and up with no frame between them, so the network and the game see a whole
    // click within one frame. The second event reuses the position of the first.
    static void Press(Vector2 windowPoint) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(windowPoint.x);
        e.button.y = static_cast<Sint32>(windowPoint.y);
        PlatformEvents::Dispatch(e);
        e.type = SDL_MOUSEBUTTONUP;
        PlatformEvents::Dispatch(e);
    }
    // Rounds up to whole frames, so at least the given time passes: 2.5 s is 150 frames.
    static void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0f))); }

    static void Screenshot(const char* name) {
        // Does nothing unless the variable names a folder, so ordinary runs write no images.
        if (const char* folder = std::getenv("BB_ADS_SCREENSHOTS")) {
            Engine::RenderNow();
            SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_RenderReadPixels(Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
            IMG_SavePNG(shot, (std::string(folder) + "/" + name + ".png").c_str());
            SDL_FreeSurface(shot);
        }
    }

    // The frame's pixel at a window point.
    static SDL_Color PixelAt(int x, int y) {
        // Draws the current state first, so a check needs no extra frame after a change.
        Engine::RenderNow();
        std::uint32_t pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(Display::Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        // SDL_PIXELFORMAT_RGBA32 fixes the order in memory, so byte 0 is red whatever the
        // machine's byte order.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pixel);
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    LocalAdNetwork* network = nullptr;
    std::optional<AdError> lastError;
};

TEST_F(LocalAdNetworkTest, InitialisesInALaterFrameAndFailsWhenToldTo) {
    // Covers one attempt, so of the two calls below the first fails and the second succeeds, in
    // the order they were made.
    network->Test().failInitializations = 1;
    network->Test().initializeDelay = 0.5f;
    std::vector<bool> outcomes;
    const auto record = [&](std::optional<InitializationStatus> status) { outcomes.push_back(status.has_value()); };
    network->Initialize(record);
    network->Initialize(record);
    Frames(1);
    EXPECT_TRUE(outcomes.empty()) << "the delay holds the completions back";
    // Together with the frame already run this is 31 frames, just past the 0.5 s delay.
    Seconds(0.5f);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

TEST_F(LocalAdNetworkTest, ChoosesCreativesTheConfigurationAllowsAndLogsTheRequest) {
    // Pairs a configuration with the kinds of creative that may turn up under it.
    struct Case {
        RequestConfiguration configuration;
        bool personalisedAllowed;
        bool teenAllowed;
    };
    // The last two rows differ in the final flag alone, and that flag turns personalised creatives
    // off. The third row shows that the consent tag by itself does not.
    const Case cases[] = {
        {{ChildDirectedTag::Unspecified, UnderAgeOfConsentTag::Unspecified, ContentRating::Unspecified, false}, true,
         true},
        {{ChildDirectedTag::True, UnderAgeOfConsentTag::True, ContentRating::G, false}, false, false},
        {{ChildDirectedTag::Unspecified, UnderAgeOfConsentTag::True, ContentRating::T, false}, true, true},
        {{ChildDirectedTag::Unspecified, UnderAgeOfConsentTag::True, ContentRating::T, true}, false, true},
    };
    for (const Case& c : cases) {
        network->SetRequestConfiguration(c.configuration);
        testsupport::LogCapture log;
        std::set<std::string> seen;
        // Repeats the three requests so that each permitted creative gets its chance to appear,
        // while a forbidden one has to stay away in all 24.
        for (int i = 0; i < 8; ++i) {
            auto banner = network->CreateBanner("unit-b", AdSize::Banner(), BannerPosition::Bottom);
            // Its completion comes in the frames that the two Load calls below run.
            banner->Load();
            Load(AdFormat::Interstitial);
            Load(AdFormat::Rewarded);
        }
        for (const auto& request : network->Requests()) {
            seen.insert(request.creative);
            EXPECT_EQ(request.configuration, c.configuration);
        }
        const std::string asked = Describe(c.configuration);
        EXPECT_TRUE(log.Contains("banner request for unit 'unit-b' (" + asked + ")")) << asked;
        EXPECT_TRUE(log.Contains("interstitial request for unit 'unit-i' (" + asked + ")")) << asked;
        // The personalised creative has a banner and a full-screen form, and seeing either one
        // counts.
        EXPECT_EQ(seen.count("servo-shine-banner") + seen.count("servo-shine") > 0, c.personalisedAllowed) << asked;
        EXPECT_EQ(seen.count("torque-tonic") > 0, c.teenAllowed) << asked;
        // An empty name would mean a request for which no creative was found.
        EXPECT_EQ(seen.count(""), 0u);
        // Installs another network, so the next case starts with an empty request list and is not
        // judged by this one's creatives.
        SetUp();
    }
}

TEST_F(LocalAdNetworkTest, AnInterstitialTakesAllInputAndClosesOnlyAfterItsWait) {
    auto ad = Load(AdFormat::Interstitial);
    ASSERT_NE(ad, nullptr);
    Events events;
    Watch(*ad, events);
    EXPECT_TRUE(ad->CanShow());
    ad->Show();
    EXPECT_TRUE(network->FullScreenAdShowing());
    // An ad that is already up cannot be shown again.
    EXPECT_FALSE(ad->CanShow());
    Frames(1);
    EXPECT_EQ(events.opened, 1);

    // Keys and presses never reach the game while the ad is up, and Escape
    // cannot close it before its close button appears.
    Key(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(SDLK_ESCAPE));
    EXPECT_FALSE(Input::BackPressed());
    // Released while the ad is still up, so that the later press of the same key counts as a new
    // one.
    Key(SDLK_ESCAPE, false);
    Press({kWidth / 2.0f, kHeight / 2.0f});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(Input::MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(network->CloseButtonPoint().has_value());
    Screenshot("interstitial-waiting");

    // The full delay on top of the two frames already run, so the button must be there by now.
    Seconds(LocalAdNetwork::kInterstitialCloseDelay);
    ASSERT_TRUE(network->CloseButtonPoint().has_value());
    Screenshot("interstitial");
    Press({kWidth / 2.0f, kHeight / 2.0f}); // not on the button
    Frames(1);
    EXPECT_TRUE(network->FullScreenAdShowing());
    Press(*network->CloseButtonPoint());
    // Checked without a frame in between: the press itself takes the ad down.
    EXPECT_FALSE(network->FullScreenAdShowing());
    Frames(1);
    EXPECT_EQ(events.closed, 1);
    EXPECT_FALSE(ad->CanShow()) << "an ad shows once";

    // Input belongs to the game again.
    Key(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_TRUE(Input::BackPressed());

    // Showing a used ad reports a failure to open and leaves the opened count at 1.
    ad->Show();
    Frames(1);
    EXPECT_EQ(events.failed, 1);
    EXPECT_EQ(events.opened, 1);
}

TEST_F(LocalAdNetworkTest, ARewardedClipPaysOnlyWhenWatchedToTheEnd) {
    // The same clip is played twice, once to its end and once closed early.
    for (const bool watchToEnd : {true, false}) {
        auto ad = Load(AdFormat::Rewarded);
        ASSERT_NE(ad, nullptr);
        Events events;
        Watch(*ad, events);
        std::vector<int> rewards;
        ad->Show([&](const Reward& reward) { rewards.push_back(reward.amount); });
        Seconds(watchToEnd ? 2.5f : 2.0f);
        Screenshot(watchToEnd ? "rewarded-clip" : "rewarded-start");
        ASSERT_TRUE(network->CloseButtonPoint().has_value()) << "a rewarded clip may be closed at any time";
        if (watchToEnd) {
            // Adds a whole clip length to the time already watched, which puts the ad well past
            // its end.
            Seconds(LocalAdNetwork::kRewardedClipSeconds);
            Screenshot("rewarded-earned");
            EXPECT_EQ(rewards, std::vector<int>{LocalAdNetwork::kNetworkRewardAmount});
            EXPECT_EQ(events.closed, 0) << "the player closes it";
            Press(*network->CloseButtonPoint());
        } else {
            Key(SDLK_ESCAPE, true); // the back key closes it early
            Key(SDLK_ESCAPE, false);
            // Waits out the rest of the clip, so a reward still running on a timer after the close
            // would be caught.
            Seconds(LocalAdNetwork::kRewardedClipSeconds);
            EXPECT_TRUE(rewards.empty());
        }
        Frames(1);
        EXPECT_EQ(events.closed, 1);
        // Checked again after the close, which must not pay a second time.
        EXPECT_EQ(rewards.size(), watchToEnd ? 1u : 0u) << "paid once at most";
    }
}

TEST_F(LocalAdNetworkTest, TestModeFailsLoadsAndOpeningsAndDelaysLoads) {
    // These count failures still to come: the first load of each format uses its one up, and the
    // next interstitial succeeds.
    network->Test().failInterstitialLoads = 1;
    network->Test().failRewardedLoads = 1;
    EXPECT_EQ(Load(AdFormat::Interstitial), nullptr);
    ASSERT_TRUE(lastError.has_value());
    EXPECT_FALSE(lastError->message.empty());
    EXPECT_EQ(Load(AdFormat::Rewarded), nullptr);
    EXPECT_NE(Load(AdFormat::Interstitial), nullptr) << "only the next load fails";

    // The load works and the opening fails, so the ad exists but never comes up.
    network->Test().failShows = 1;
    auto ad = Load(AdFormat::Rewarded);
    Events events;
    Watch(*ad, events);
    ad->Show([](const Reward&) { ADD_FAILURE() << "no reward for an ad that never opened"; });
    EXPECT_FALSE(network->FullScreenAdShowing());
    // Longer than a clip, so a reward paid in spite of the failed opening would have come by now.
    Seconds(LocalAdNetwork::kRewardedClipSeconds + 1);
    EXPECT_EQ(events.failed, 1);
    EXPECT_EQ(events.opened, 0);
    // A failed opening uses the ad up; it cannot be tried again.
    EXPECT_FALSE(ad->CanShow());

    network->Test().loadDelay = 1.0f;
    std::shared_ptr<FullScreenAd> late;
    network->LoadInterstitial("unit-i", [&](std::shared_ptr<FullScreenAd> loaded, std::optional<AdError>) {
        late = std::move(loaded);
    });
    // Stops short of the one-second delay; the 0.2 s that follow carry the total to 1.1 s.
    Seconds(0.9f);
    EXPECT_EQ(late, nullptr);
    Seconds(0.2f);
    EXPECT_NE(late, nullptr);
}

TEST_F(LocalAdNetworkTest, ABannerShowsAtItsEdgeOnceLoadedAndTakesPressesOnIt) {
    network->Test().failBannerLoads = 1;
    auto banner = network->CreateBanner("unit-b", AdSize::Banner(), BannerPosition::Bottom);
    int loaded = 0, failed = 0;
    banner->onLoaded = [&] { loaded++; };
    banner->onFailedToLoad = [&](const AdError&) { failed++; };
    // Shown before anything has loaded, the banner stays invisible until a load succeeds. Show is
    // not called again for the second load, so the wish to be visible has to survive the failed
    // one.
    banner->Show();
    banner->Load();
    Frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight - 10).r + PixelAt(kWidth / 2, kHeight - 10).g, 0);

    banner->Load();
    Frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_EQ(network->VisibleBannerCount(), 1);
    const SDL_Color inside = PixelAt(kWidth / 2, kHeight - 10);
    EXPECT_GT(inside.r + inside.g + inside.b, 0) << "the creative fills the bottom 320 × 50";
    // The banner is centred at the bottom, covering x 160 to 480 and y from 310. This point at y
    // 300 is 10 above it, and the next one at x 150 is 10 to its left.
    const SDL_Color above = PixelAt(kWidth / 2, kHeight - 60);
    EXPECT_EQ(above.r + above.g + above.b, 0);
    const SDL_Color beside = PixelAt(kWidth / 2 - 170, kHeight - 10);
    EXPECT_EQ(beside.r + beside.g + beside.b, 0);
    Screenshot("banner");

    Press({kWidth / 2.0f, kHeight - 10.0f});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(Input::MouseButton::Left)) << "a press on the banner is the banner's";
    // Away from the banner the press must reach the game, since a banner takes only what lands on
    // it.
    Press({kWidth / 2.0f, kHeight / 2.0f});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(Input::MouseButton::Left));

    banner->Hide();
    EXPECT_FALSE(banner->IsVisible());
    // Shown again first, so that Destroy is tested on a visible banner.
    banner->Show();
    banner->Destroy();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(network->VisibleBannerCount(), 0);
}

TEST_F(LocalAdNetworkTest, AResetLeavesAFreshNetworkAndOldAdsInert) {
    auto ad = Load(AdFormat::Interstitial);
    Events events;
    Watch(*ad, events);
    // The test still holds the ad, which therefore outlives the reset that retired its network.
    // Showing it must then do nothing at all, not even report a failure.
    Engine::Reset();
    EXPECT_FALSE(ad->CanShow());
    ad->Show();
    Frames(1);
    EXPECT_EQ(events.opened + events.failed, 0);
    // The cast to a reference throws if the network installed after a reset is of another type.
    auto& fresh = dynamic_cast<LocalAdNetwork&>(Ads::Network());
    EXPECT_TRUE(fresh.Requests().empty());
    EXPECT_FALSE(fresh.FullScreenAdShowing());
}

} // namespace
