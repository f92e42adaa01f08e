// The whole game against the reference ad server, as a new player meets the
// ads: the age answer lets the feed and the install ping go out, the game
// screen shows the server's banner in the slot, the first game over brings an
// interstitial, and FREE COINS plays the rewarded clip and pays the number the
// dialog promised, which the save file on disk then holds.
// BB_ADS_SCREENSHOTS names a folder for the frames along the way.

#include "support/DataFolderTest.h"
#include "support/LocalAdClose.h"
#include "support/ReferenceAdServer.h"
#include "support/SaveFixture.h"
#include "support/TestDisplay.h"

#include "ads/AdController.h"
#include "ads/AdSettings.h"
#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveFile.h"
#include "save/SaveGameController.h"
#include "ui/UIController.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/ui/UI.h"

#include <SDL_image.h>

#include <cstdlib>

namespace {

using UIType = game::UIController::UIType;
using Server = testsupport::ReferenceAdServer;

// The same pair goes to the reference server and to the game's settings; the two sides must agree
// for the server to read the request.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kIv = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
constexpr int kWidth = 640;
constexpr int kHeight = 360;

class AdsScenarioTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // PixelAt and Shoot read back from the renderer, so a display has to be open before the
        // scene is drawn.
        testsupport::OpenTestDisplay(kWidth, kHeight);
        engine::Assets::SetRoot(GAME_ASSETS);
        // A player who knows the game: the first game goes straight to play.
        testsupport::WriteSaveWithTutorialDone(dataDir);
        engine::Application::SetReachabilityOverride(
            [] { return engine::Application::Reachability::ReachableViaLocalAreaNetwork; });
        // In place before the test loads its scene, so that the game talks to the local server
        // from its first request.
        game::AdSettings settings;
        settings.feedEndpoint = server.FeedTemplate();
        settings.trackingEndpoint = server.TrackingEndpoint();
        settings.cipherKey = kKey;
        settings.cipherIvBase64 = kIv;
        settings.accessToken = "scenario";
        settings.gameId = 7;
        settings.caFile = server.CaFile();
        game::AdSettings::SetOverride(settings);
    }
    void TearDown() override {
        // These settings are shared by the whole process. The time scale is put back too, because
        // the game-over screen stops game time and the test may end there.
        game::AdSettings::SetOverride(std::nullopt);
        engine::Application::SetReachabilityOverride({});
        engine::Time::SetTimeScale(1.0f);
        DataFolderTest::TearDown();
    }

    static UIType Active() { return game::UIController::Instance()->ActiveUI(); }
    static engine::ads::LocalAdNetwork& Network() {
        // The cast to a reference throws if some other kind of network is installed, so the test
        // fails there and does not go on with a wrong object.
        return dynamic_cast<engine::ads::LocalAdNetwork&>(engine::ads::Ads::Network());
    }

    static void Press(const char* path) {
        engine::SceneObject* object = engine::FindObjectByPath(path);
        // A failed ASSERT leaves only this helper, not the test that called it: it names the
        // missing path and prevents the null dereference below.
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::ui::Button>()->Press();
    }
    template <class Done> static bool FramesUntil(Done done, int frames) {
        // The condition is tested before each frame and once more after the last. If it already
        // holds, no frame runs; with a limit of 10, a condition met by the tenth frame still
        // counts.
        for (int i = 0; i < frames && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    static void CloseFullScreenAd() {
        testsupport::CloseLocalFullScreenAd(Network());
        ASSERT_FALSE(Network().FullScreenAdShowing());
    }
    static std::uint32_t PixelAt(int x, int yFromTop) {
        // Draws afresh, so the pixel shows the present state and not the last frame's.
        engine::Engine::RenderNow();
        std::uint32_t pixel = 0;
        const SDL_Rect rect{x, yFromTop, 1, 1};
        SDL_RenderReadPixels(engine::Display::Renderer(), &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4);
        // SDL's RGB888 keeps each pixel in 32 bits with an unused top byte. The mask clears it, so
        // the result compares directly with a 0xRRGGBB value.
        return pixel & 0xFFFFFFu;
    }
    static void Shoot(const char* name) {
        const char* folder = std::getenv("BB_ADS_SCREENSHOTS");
        // Without the variable nothing is drawn or saved, so no check may depend on this call.
        if (folder == nullptr) {
            return;
        }
        engine::Engine::RenderNow();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(engine::Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
        IMG_SavePNG(shot, (std::string(folder) + "/" + name + ".png").c_str());
        SDL_FreeSurface(shot);
    }

    game::SaveGameData Stored() {
        // Saves may still be pending, and the file would then hold older values; waiting first
        // makes it current. Reading the file instead of the controller's memory proves that the
        // data reached the disk.
        EXPECT_TRUE(game::SaveGameController::Instance()->WaitForSaves());
        return game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat"));
    }

    // Built together with the fixture, so SetUp can already ask it for its endpoints.
    Server server{kKey, kIv};
};

TEST_F(AdsScenarioTest, AgeAnswerBannerInterstitialAndTheRewardedVideosBolts) {
    engine::SceneManager::LoadSceneNow("Game");
    Frames(1);
    // Gives a request sent too early the time to arrive, since without this an empty log would
    // prove little.
    testsupport::SettleTransfers();
    EXPECT_TRUE(server.FeedRequests().empty()) << "nothing before the age answer";
    EXPECT_TRUE(server.Pings().empty());

    ASSERT_EQ(Active(), UIType::Privacy);
    Press("UI/Canvas/Privacy/Landscape/Over Thirteen");
    testsupport::SettleTransfers();
    ASSERT_EQ(server.FeedRequests().size(), 1u);
    EXPECT_EQ(server.Pings().size(), 1u);
    EXPECT_TRUE(Stored().FirstInstallAndroid);
    game::AdController& ads = *game::AdController::Instance();
    ASSERT_TRUE(ads.CustomAdInitialized());

    // The game screen: the server's banner in the slot at the bottom edge.
    ASSERT_TRUE(FramesUntil([] { return Active() == UIType::MainMenu; }, 120));
    Frames(30);
    Press("UI/Canvas/Main Menu/Panel/Play");
    ASSERT_TRUE(FramesUntil([] { return Active() == UIType::Game; }, 60));
    Frames(90);
    EXPECT_TRUE(ads.CustomAdDisplaying());
    EXPECT_EQ(Network().VisibleBannerCount(), 0) << "the custom banner comes first";
    // The point is x = 320 + 140 = 460 and y = 360 - 4 = 356, off the centre and just above the
    // bottom edge.
    EXPECT_EQ(PixelAt(kWidth / 2 + 140, kHeight - 4), 0x1e3a5fu) << "the banner's own background";
    Shoot("scenario-custom-banner");

    // The first game over of a run shows an interstitial; the pacing starts.
    game::WorldController::Instance()->GameOver();
    ASSERT_TRUE(FramesUntil([] { return Active() == UIType::GameOver; }, 600));
    ASSERT_TRUE(FramesUntil([] { return Network().FullScreenAdShowing(); }, 10));
    EXPECT_FALSE(ads.InterstitialReady());
    EXPECT_TRUE(ads.AudioHeldForAd());
    Frames(60);
    Shoot("scenario-interstitial");
    CloseFullScreenAd();
    EXPECT_FALSE(ads.AudioHeldForAd());
    EXPECT_TRUE(ads.CustomAdDisplaying()) << "the game-over screen shows the banner again";

    // FREE COINS: the dialog's number is the number paid.
    Press("UI/Canvas/Game Over/Panel/Home");
    ASSERT_TRUE(FramesUntil([] { return Active() == UIType::MainMenu; }, 120));
    Frames(30);
    // Read before the dialog opens; the dialog's text and the payment are both compared with this
    // one number.
    const int amount = game::GameController::Instance()->RewardVideoAmount();
    ASSERT_GT(amount, 0);
    const int coinsBefore = Stored().Coin;
    Press("UI/Canvas/Main Menu/Panel/Video Offer/Button");
    ASSERT_TRUE(FramesUntil([] { return Active() == UIType::Confirm; }, 60));
    const auto* content = engine::FindObjectByPath("UI/Canvas/Confirm/Panel/Content")->GetComponent<engine::ui::Text>();
    // The characters on both sides pin the whole number: with an amount of 25, neither 125 nor 250
    // would match.
    EXPECT_NE(content->GetText().find(">" + std::to_string(amount) + " "), std::string::npos) << content->GetText();
    Press("UI/Canvas/Confirm/Panel/Yes");
    ASSERT_TRUE(FramesUntil([] { return Network().FullScreenAdShowing(); }, 10));
    Frames(120);
    Shoot("scenario-rewarded");
    // Looks at the live data and not the file, so a payment not yet saved would be noticed too.
    EXPECT_EQ(game::SaveGameController::Instance()->SaveGameData().Coin, coinsBefore) << "nothing before the end";
    // Waits on the ad's own clock, because closing before the clip's end would forfeit the coins.
    ASSERT_TRUE(FramesUntil([] { return Network().FullScreenSeconds() >= engine::ads::LocalAdNetwork::kRewardedClipSeconds; },
                            600));
    CloseFullScreenAd();
    // Leaves time for the delay between the end of the clip and the payment.
    Frames(60);
    EXPECT_EQ(Stored().Coin, coinsBefore + amount);
    // Two seconds' worth of frames at 60 a second, in which a second payment would have to show.
    Frames(120);
    EXPECT_EQ(Stored().Coin, coinsBefore + amount) << "paid once";
}

} // namespace
