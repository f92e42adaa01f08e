// The age gate: asked on the first start in the layout of the screen's
// orientation, stored, and applied at once on later starts.

#include "ui/ScreenTest.h"

#include "ads/ObjectDisabledOnUnderAge.h"
#include "ads/UIPrivacyController.h"
#include "save/SaveFile.h"

#include "engine/input/Input.h"

namespace {

using namespace screentest;
using game::UIPrivacyController;
using Age = UIPrivacyController::AgeRangeType;

// Drives the age gate in a loaded test scene by calling the controller directly, then looks for
// the result in three places: the active screen and layout containers, the save data in memory,
// and the save file read back from disk. The sharing switch is passed on with SwitchCCPACompliance
// before an answer is submitted, so that both are stored together. Relaunch resets the engine but
// leaves the data folder alone, so what the second start knows about the answer comes from the
// file.
class UIPrivacyControllerTest : public ScreenTest {
protected:
    static UIPrivacyController& Privacy() { return *UIPrivacyController::Instance(); }
    // Waits for pending saves before reading, because the file could otherwise still hold the
    // state from before the answer. Without a save controller in the scene it reads what is
    // already there.
    game::SaveGameData StoredData() {
        if (game::SaveGameController* save = game::SaveGameController::Instance()) {
            EXPECT_TRUE(save->WaitForSaves());
        }
        return game::SaveFile::FromText(ReadFile(dataDir / "GameData.dat"));
    }
    // A new run of the game over the same data folder.
    void Relaunch(const char* scene = "ScreenPrivacy") {
        engine::Engine::Reset();
        // The root is set again after the reset and before the launch, which has to find the
        // scene's files.
        engine::Assets::SetRoot(TEST_FIXTURES);
        Launch(scene);
    }
    // Looked up anew on each call, so after a relaunch it gives the new scene's button and no
    // pointer is kept from the old one.
    static engine::SceneObject* Marked() {
        return engine::FindObjectByPath("UI/Canvas/Main Menu/Panel/Offer/Button");
    }
};

TEST_F(UIPrivacyControllerTest, TheFirstStartAsksAndTheAnswerIsKept) {
    Launch("ScreenPrivacy");
    EXPECT_EQ(Ui().ActiveUI(), UIType::Privacy);
    EXPECT_EQ(Privacy().AgeRange(), Age::None);
    // The fixture's controller is in portrait.
    EXPECT_TRUE(Privacy().PortraitContainer()->ActiveSelf());
    EXPECT_FALSE(Privacy().LandscapeContainer()->ActiveSelf());
    auto* name =
        engine::FindObjectByPath("UI/Canvas/Privacy/Portrait/Name")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(name->GetText(), engine::Application::ProductName());
    auto* toggle =
        engine::FindObjectByPath("UI/Canvas/Privacy/Portrait/Toggle")->GetComponent<engine::ui::Toggle>();
    // The toggle and the stored flag are opposites: on goes with false here, and switched off
    // below it is stored as true.
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FALSE(Data().CCPAComplianceEnabled);

    // Switching the sharing off is kept with the answer.
    toggle->SetIsOn(false);
    Privacy().SwitchCCPACompliance();
    Privacy().SubmitPrivacyOverThirteen();
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    EXPECT_FALSE(Privacy().PortraitContainer()->ActiveSelf());
    // The older answer is stored as 2, while 0 stands for a question not yet answered.
    EXPECT_EQ(StoredData().AgeRangeType, 2);
    EXPECT_TRUE(StoredData().CCPAComplianceEnabled);
    // Without a tracking controller nothing was sent, so nothing is marked sent.
    EXPECT_FALSE(Data().FirstInstallAndroid);

    Relaunch();
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    // Privacy must be missing from the stack altogether, not merely covered by the menu.
    EXPECT_EQ(Ui().UIStack(), (std::vector<UIType>{UIType::Display, UIType::MainMenu}));
    EXPECT_EQ(Privacy().AgeRange(), Age::OlderThanThirteen);
    EXPECT_FALSE(Privacy().PortraitContainer()->ActiveSelf());
    EXPECT_TRUE(Marked()->ActiveSelf());
}

TEST_F(UIPrivacyControllerTest, TheLayoutFollowsTheWindowShapeAndKeepsTheSwitch) {
    const auto toggle = [](const std::string& layout) {
        return engine::FindObjectByPath("UI/Canvas/Privacy/" + layout + "/Toggle")->GetComponent<engine::ui::Toggle>();
    };
    // Wider than tall, and set before the scene loads, so following the window has to override the
    // portrait the fixture starts in.
    engine::Screen::SetSizeOverride(1280, 720);
    engine::SceneManager::LoadSceneNow("ScreenPrivacy");
    Ui().SetOrientationFollowsWindow(true);
    Frames(1);
    EXPECT_TRUE(Privacy().LandscapeContainer()->ActiveSelf());
    EXPECT_FALSE(Privacy().PortraitContainer()->ActiveSelf());
    // Each layout has its own toggle object, so this choice must be carried over to the portrait
    // one when the layouts swap.
    toggle("Landscape")->SetIsOn(false);
    Privacy().SwitchCCPACompliance();

    engine::Screen::SetSizeOverride(720, 1280);
    Frames(1);
    EXPECT_EQ(Ui().DeviceOrientation(), game::UIController::DeviceOrientationType::Portrait);
    EXPECT_TRUE(Privacy().PortraitContainer()->ActiveSelf());
    EXPECT_FALSE(Privacy().LandscapeContainer()->ActiveSelf());
    EXPECT_FALSE(toggle("Portrait")->IsOn()) << "the player's choice survives the change of layout";
    EXPECT_EQ(engine::FindObjectByPath("UI/Canvas/Privacy/Portrait/Name")->GetComponent<engine::ui::Text>()->GetText(),
              engine::Application::ProductName());

    // A square window is too narrow for the wide layout.
    engine::Screen::SetSizeOverride(1000, 1000);
    Frames(1);
    EXPECT_TRUE(Privacy().PortraitContainer()->ActiveSelf());

    // The switch read at the answer is the one on screen.
    toggle("Portrait")->SetIsOn(true);
    Privacy().SwitchCCPACompliance();
    Privacy().SubmitPrivacyOverThirteen();
    // The landscape choice had made the flag true; the later choice on the portrait toggle
    // replaces it.
    EXPECT_FALSE(StoredData().CCPAComplianceEnabled);
    EXPECT_FALSE(Privacy().PortraitContainer()->ActiveSelf());
    EXPECT_FALSE(Privacy().LandscapeContainer()->ActiveSelf());
}

TEST_F(UIPrivacyControllerTest, UnderThirteenHidesMarkedObjectsNowAndOnLaterStarts) {
    Launch("ScreenPrivacy");
    // The button has to be visible first, or its absence after the answer would prove nothing.
    ASSERT_TRUE(Marked()->ActiveSelf());
    Privacy().SubmitPrivacyUnderThirteen();
    EXPECT_FALSE(Marked()->ActiveSelf());
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);

    Relaunch();
    Frames(1); // the marker's own first frame
    EXPECT_EQ(Privacy().AgeRange(), Age::YoungerThanThirteen);
    EXPECT_FALSE(Marked()->ActiveSelf());
}

TEST_F(UIPrivacyControllerTest, ADebugBuildUsesItsOwnAnswerWhateverIsStored) {
    Launch("ScreenPrivacyDebugBuild");
    EXPECT_EQ(Ui().ActiveUI(), UIType::MainMenu);
    EXPECT_EQ(Privacy().AgeRange(), Age::OlderThanThirteen);
    // The build's own answer is used without being put into the save data, which still says
    // unanswered.
    EXPECT_EQ(Data().AgeRangeType, 0);
}

} // namespace
