// The custom banner feed against the reference ad server: the request goes
// out only with consent and carries the five fields in the feed's query order;
// each kind of answer fills the slot as it asks, or leaves it alone; an answer
// that arrives after an under-13 answer is dropped; a bad key sends nothing.

#include "support/ReferenceAdServer.h"
#include "support/TestDisplay.h"
#include "ui/ScreenTest.h"

#include "ads/AdController.h"
#include "ads/AdSettings.h"
#include "ads/CustomBannerFeed.h"
#include "ads/UIPrivacyController.h"

#include "engine/ads/Ads.h"
#include "engine/net/Net.h"
#include "engine/webview/WebView.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace screentest;
using game::AdController;
using game::UIPrivacyController;
using Server = testsupport::ReferenceAdServer;
using Feed = Server::Feed;

// Given to both the server and the settings, so that the server can take the request's fields
// apart again for the tests to inspect.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kIv = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

class CustomBannerFeedTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::Application::SetReachabilityOverride(
            [] { return engine::Application::Reachability::ReachableViaLocalAreaNetwork; });
        settings.feedEndpoint = server.FeedTemplate();
        settings.cipherKey = kKey;
        settings.cipherIvBase64 = kIv;
        settings.gameId = 7;
        settings.caFile = server.CaFile();
        game::AdSettings::SetOverride(settings);
    }
    void TearDown() override {
        // Lets go of an answer the Slow feed may still hold back, in case a test stopped before
        // doing so itself.
        server.Release();
        game::AdSettings::SetOverride(std::nullopt);
        engine::Application::SetReachabilityOverride({});
        ScreenTest::TearDown();
    }

    static void Settle() { testsupport::SettleTransfers(); }

    static AdController& Ads() { return *AdController::Instance(); }
    static UIPrivacyController& Privacy() { return *UIPrivacyController::Instance(); }

    game::AdSettings settings;
    Server server{kKey, kIv};
};

TEST_F(CustomBannerFeedTest, NothingLeavesBeforeConsentAndTheRequestCarriesTheFiveFields) {
    Launch("AdsFlow");
    Settle();
    EXPECT_TRUE(server.FeedRequests().empty()) << "nothing before the age answer";
    Privacy().SubmitPrivacyOverThirteen();
    Settle();
    const auto requests = server.FeedRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The comparison includes the order, so the right names in another order fail as well.
    EXPECT_EQ(Server::Keys(requests[0].query), (std::vector<std::string>{"d", "p", "size", "type"}));
    // The indexes below rely on there being five fields. They follow DataObject's order: the
    // game's id first, then its name in lower case, and the device id last.
    ASSERT_EQ(requests[0].fields.size(), 5u);
    EXPECT_EQ(requests[0].fields[0], "7");
    EXPECT_EQ(requests[0].fields[1], "bolt brawl");
    EXPECT_EQ(requests[0].fields[4].size(), 32u) << "the id scoped to the game";
    // The same device must give another id under another game's name, or the id would not be
    // scoped.
    EXPECT_NE(requests[0].fields[4], engine::ads::AppScopedDeviceId("another game"));

    // The opt-out and a younger player send nothing.
    for (const bool younger : {false, true}) {
        engine::Engine::Reset();
        engine::Assets::SetRoot(TEST_FIXTURES);
        std::filesystem::remove(dataDir / "GameData.dat");
        Launch("AdsFlow");
        // The first pass is an older player who opted out, the second a younger one who did not,
        // so each reason to stay silent is tested alone.
        Data().CCPAComplianceEnabled = !younger;
        younger ? Privacy().SubmitPrivacyUnderThirteen() : Privacy().SubmitPrivacyOverThirteen();
        Settle();
        // The server is not part of the reset and its log still holds the request from the first
        // run, so a count of 1 means this run added none.
        EXPECT_EQ(server.FeedRequests().size(), 1u) << (younger ? "younger" : "opted out");
    }
}

TEST_F(CustomBannerFeedTest, EachAnswerFillsTheSlotAsItAsks) {
    struct Case {
        Feed feed;
        bool custom;
        bool network;
    };
    // Backfill and Error bring a page of their own and count as custom, and Admob hands the slot
    // to the network. In the remaining rows both flags stay false: an unknown, empty, failed,
    // oversized or badly formed answer claims nothing.
    const Case cases[] = {
        {Feed::Normal, true, false},       {Feed::Backfill, true, false}, {Feed::Error, true, false},
        {Feed::Admob, false, true},        {Feed::Unknown, false, false}, {Feed::EmptyBody, false, false},
        {Feed::ServerError, false, false}, {Feed::Huge, false, false},    {Feed::Malformed, false, false},
        {Feed::Nested, false, false},
    };
    for (const Case& c : cases) {
        engine::Engine::Reset();
        engine::Assets::SetRoot(TEST_FIXTURES);
        std::filesystem::remove(dataDir / "GameData.dat");
        server.SetFeed(c.feed);
        Launch("AdsFlow");
        Privacy().SubmitPrivacyOverThirteen();
        Settle();
        // c refers to the array element itself, so its distance from the start is the row number,
        // 3 for Admob. A copy in the loop header would break this.
        const int index = static_cast<int>(&c - cases);
        EXPECT_EQ(Ads().CustomAdInitialized(), c.custom) << index;
        EXPECT_EQ(Ads().DisplayAdmobBannerAd(), c.network) << index;
        Ads().DisplayBanner();
        EXPECT_EQ(Ads().CustomAdDisplaying(), c.custom) << index;
        // Only a custom answer has a web view to look at. It must hold a page, be shown and sit
        // under active parents, since one of these alone would not put the banner on screen.
        if (c.custom) {
            ASSERT_NE(Ads().CustomBannerWebView(), nullptr);
            EXPECT_TRUE(Ads().CustomBannerWebView()->HasPage());
            EXPECT_TRUE(Ads().CustomBannerWebView()->IsShown());
            EXPECT_TRUE(Ads().CustomBannerWebView()->Object().ActiveInHierarchy());
        }
        Ads().HideBanner();
        EXPECT_FALSE(Ads().CustomAdDisplaying()) << index;
    }
}

TEST_F(CustomBannerFeedTest, AnAnswerAfterAnUnderThirteenAnswerIsDropped) {
    // This feed holds its answer until Release is called, which leaves room to change the age
    // answer in between.
    server.SetFeed(Feed::Slow);
    Launch("AdsFlow");
    Privacy().SubmitPrivacyOverThirteen();
    // Plain frames get the request on its way. Settling has to wait until after Release, because
    // the answer cannot arrive before it.
    Frames(2);
    // The answer is reset in memory by a younger answer while the request is out.
    Privacy().SubmitPrivacyUnderThirteen();
    server.Release();
    Settle();
    EXPECT_FALSE(Ads().CustomAdInitialized());
}

TEST_F(CustomBannerFeedTest, AKeyOrIvOfTheWrongLengthSendsNothingAndWarnsOnce) {
    settings.cipherKey = "short key";
    // The override is set again before the launch, so that the changed key is the one the game
    // finds.
    game::AdSettings::SetOverride(settings);
    testsupport::LogCapture log;
    Launch("AdsFlow");
    Privacy().SubmitPrivacyOverThirteen();
    Settle();
    EXPECT_TRUE(server.FeedRequests().empty());
    // Exactly one: the failure must be reported, but not repeated.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // Goes through the entries of every level, not just the warning.
    for (const auto& entry : log.entries) {
        EXPECT_EQ(entry.message.find("short key"), std::string::npos) << "the key is never logged";
    }
}

// The server's HTML drawn in the banner slot at the bottom of the screen
// (BB_ADS_SCREENSHOTS names a folder to save the frame in).
TEST_F(CustomBannerFeedTest, TheServersBannerIsDrawnInTheSlot) {
    testsupport::OpenTestDisplay(640, 360);
    Launch("AdsFlow");
    Privacy().SubmitPrivacyOverThirteen();
    Settle();
    Ads().DisplayBanner();
    ASSERT_TRUE(Ads().CustomAdDisplaying());
    // Against black, the colour read below can only have come from something drawn in the slot.
    engine::Display::SetClearColor(engine::Color::Black());
    engine::Engine::RenderNow();
    std::uint32_t pixel = 0;
    const SDL_Rect bottom{320, 360 - 5, 1, 1};
    SDL_RenderReadPixels(engine::Display::Renderer(), &bottom, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    // SDL's RGBA32 is defined by byte order, so bytes 0, 1 and 2 are red, green and blue on any
    // machine.
    const auto* rgba = reinterpret_cast<const std::uint8_t*>(&pixel);
    EXPECT_EQ(rgba[0], 0x1e);
    EXPECT_EQ(rgba[1], 0x3a);
    EXPECT_EQ(rgba[2], 0x5f);
    if (const char* folder = std::getenv("BB_ADS_SCREENSHOTS")) {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(engine::Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
        IMG_SavePNG(shot, (std::string(folder) + "/custom-banner.png").c_str());
        SDL_FreeSurface(shot);
    }
}

TEST(CustomBannerFeedFormatTest, AnswersAreReadWithEitherSpellingAndTheActionIsCapped) {
    using namespace game::CustomBannerFeed;
    // The body contains the word "action" as well, so reading the key must neither mistake the
    // text for it nor change it.
    const auto lower = ParseAnswer(R"({"action": "normal", "body": "<p>the word action stays</p>"})");
    ASSERT_TRUE(lower.has_value());
    EXPECT_EQ(lower->Action, "normal");
    EXPECT_EQ(lower->Body, "<p>the word action stays</p>");
    const auto upper = ParseAnswer(R"({"Action": "admob", "Body": ""})");
    ASSERT_TRUE(upper.has_value());
    // The empty body does no harm here, because this action leaves the slot to the network and
    // needs no page.
    EXPECT_EQ(ActionFor(*upper), FeedAction::NetworkBanner);
    const auto longAction = ParseAnswer(R"({"action": ")" + std::string(500, 'x') + R"(", "body": "x"})");
    ASSERT_TRUE(longAction.has_value());
    EXPECT_EQ(longAction->Action.size(), kMaxActionLength);
    // A character across the cap goes whole: no half of it is saved.
    const auto euro = ParseAnswer(R"({"action": ")" + std::string(31, 'x') + "\u20ac" + R"(", "body": "x"})");
    ASSERT_TRUE(euro.has_value());
    // The euro sign takes three bytes in UTF-8, making 31 + 3 = 34 in all. The cap falls inside
    // those three, so the text ends after the 31 letters.
    EXPECT_EQ(euro->Action, std::string(31, 'x'));
    EXPECT_FALSE(ParseAnswer("not json").has_value());
    // An action of the wrong type makes the whole answer invalid; it is not turned into text.
    EXPECT_FALSE(ParseAnswer(R"({"action": 3})").has_value());
    // Only the game's name is put in lower case, as X1 shows. An empty field keeps its place
    // between the bars, so there are still five.
    EXPECT_EQ(DataObject(7, "Bolt Brawl", "", "X1", "id"), "7|bolt brawl||X1|id");
    // The key is the one the other tests use, so the refusal must come from the short iv.
    EXPECT_FALSE(EncryptAes("x", kKey, "AAEC").has_value());
}

} // namespace
