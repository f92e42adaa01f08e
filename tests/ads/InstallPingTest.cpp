// The install ping against the reference ad server: nothing before the age
// answer or for a younger player, the query keys in their order with no
// identifier on a desktop, the install marked only on a successful answer and
// a failed ping sent again on the next start.

#include "support/ReferenceAdServer.h"
#include "ui/ScreenTest.h"

#include "ads/AdSettings.h"
#include "ads/CustomTrackingController.h"
#include "ads/UIPrivacyController.h"

#include "engine/net/Net.h"

#include <chrono>

namespace {

using namespace screentest;
using game::UIPrivacyController;
using Server = testsupport::ReferenceAdServer;

constexpr const char* kToken = "tok3n+with/odd=chars";

class InstallPingTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game::AdSettings settings;
        settings.trackingEndpoint = server.TrackingEndpoint();
        settings.accessToken = kToken;
        settings.gameId = 7;
        settings.caFile = server.CaFile();
        game::AdSettings::SetOverride(settings);
    }
    void TearDown() override {
        game::AdSettings::SetOverride(std::nullopt);
        ScreenTest::TearDown();
    }

    // Frames until the ping's answer is in (waiting on the worker, not sleeping).
    static void Settle() { testsupport::SettleTransfers(); }

    void Relaunch() {
        engine::Engine::Reset();
        engine::Assets::SetRoot(TEST_FIXTURES);
        Launch("AdsFlow");
        Settle();
    }

    static UIPrivacyController& Privacy() { return *UIPrivacyController::Instance(); }
    // What is on the disk once the save writer has caught up.
    game::SaveGameData Stored() {
        if (auto* save = game::SaveGameController::Instance()) {
            EXPECT_TRUE(save->WaitForSaves());
        }
        return game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat"));
    }

    Server server{"0123456789abcdef0123456789abcdef", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="};
};

TEST_F(InstallPingTest, GoesOutOnceAfterAnOlderAnswerInItsOrderAndIsMarkedOnSuccess) {
    Launch("AdsFlow");
    Settle();
    EXPECT_TRUE(server.Pings().empty()) << "nothing before the age answer";
    Privacy().SubmitPrivacyOverThirteen();
    Settle();
    const auto pings = server.Pings();
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(Server::Keys(pings[0]), (std::vector<std::string>{"d", "a", "project_id"}));
    EXPECT_EQ(pings[0][0].second, "") << "a desktop has no advertising id";
    EXPECT_EQ(pings[0][1].second, kToken) << "escaped on the way, whole on arrival";
    EXPECT_EQ(pings[0][2].second, "7");
    EXPECT_TRUE(Stored().FirstInstallAndroid);

    Relaunch();
    EXPECT_EQ(server.Pings().size(), 1u) << "once per installation";
}

TEST_F(InstallPingTest, AFailedPingLeavesTheInstallUnmarkedAndGoesAgainNextStart) {
    server.SetPingStatus(500);
    Launch("AdsFlow");
    Privacy().SubmitPrivacyOverThirteen();
    Settle();
    EXPECT_EQ(server.Pings().size(), 1u);
    EXPECT_FALSE(Data().FirstInstallAndroid);

    server.SetPingStatus(200);
    Relaunch();
    EXPECT_EQ(server.Pings().size(), 2u);
    EXPECT_TRUE(Stored().FirstInstallAndroid);
}

TEST_F(InstallPingTest, NeverForAYoungerPlayer) {
    Launch("AdsFlow");
    Privacy().SubmitPrivacyUnderThirteen();
    Settle();
    Relaunch();
    EXPECT_TRUE(server.Pings().empty());
    EXPECT_FALSE(Stored().FirstInstallAndroid);
}

} // namespace
