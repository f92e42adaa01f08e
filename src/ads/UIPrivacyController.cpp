/*
 * Asks for the player's age range when no answer is known, and sets up ads, the install ping and
 * background music once there is one. The answer is loaded on creation; on the first frame
 * DisplayPrivacy either puts up the question or goes straight on to SetupScene and the first
 * screen. A new answer comes in through Submit, which saves it and then takes the same path. Other
 * ad classes read the answer through Instance(), so _ageRangeType has to be set before SetupScene
 * runs. Portrait and landscape each have their own container, text and toggle, chosen by the
 * current orientation.
 */
#include "UIPrivacyController.h"

#include "AdController.h"
#include "CustomTrackingController.h"

#include "ObjectDisabledOnUnderAge.h"

#include "flow/GameController.h"
#include "save/SaveGameController.h"
#include "services/AudioController.h"
#include "ui/UIController.h"
#include "ui/UIOptions.h"

#include "engine/Application.h"
#include "engine/Reflect.h"

namespace game {

void UIPrivacyController::Describe(engine::TypeBuilder<UIPrivacyController>& type) {
    type.Field("_portraitContainer", &UIPrivacyController::_portraitContainer)
        .Field("_landscapeContainer", &UIPrivacyController::_landscapeContainer)
        .Field("_portraitProductNameText", &UIPrivacyController::_portraitProductNameText)
        .Field("_landscapeProductNameText", &UIPrivacyController::_landscapeProductNameText)
        .Field("_portraitPersonalDataToggle", &UIPrivacyController::_portraitPersonalDataToggle)
        .Field("_landscapePersonalDataToggle", &UIPrivacyController::_landscapePersonalDataToggle)
        .Field("_debugAgeRangeType", &UIPrivacyController::_debugAgeRangeType)
        .Operation("SubmitPrivacyUnderThirteen", &UIPrivacyController::SubmitPrivacyUnderThirteen)
        .Operation("SubmitPrivacyOverThirteen", &UIPrivacyController::SubmitPrivacyOverThirteen)
        .Operation("SwitchCCPACompliance", &UIPrivacyController::SwitchCCPACompliance)
        .Operation("NimbrelPrivacyPolicyURL", &UIPrivacyController::NimbrelPrivacyPolicyURL)
        .Operation("DisplayPrivacy", &UIPrivacyController::DisplayPrivacy)
        .Operation("SetupPrivacy", &UIPrivacyController::SetupPrivacy)
        .Operation("HidePrivacy", &UIPrivacyController::HidePrivacy)
        .Operation("SetupScene", &UIPrivacyController::SetupScene)
        .Operation("SetDebugAgeRangeType", &UIPrivacyController::SetDebugAgeRangeType);
}
ENGINE_DEFINE_TYPE(UIPrivacyController)

namespace {

// Null when there is no save controller, so callers test the result before they read or write.
SaveGameData* Data() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

void SetContainerActive(const engine::Ref<engine::SceneObject>& container, bool active) {
    if (engine::SceneObject* object = container.Get()) {
        object->SetActive(active);
    }
}

} // namespace

void UIPrivacyController::OnCreated() {
    // The first controller created keeps the slot; a later one does not replace it.
    if (_instance.Get() == nullptr) {
        _instance = this;
    }
    // Both layouts start hidden, whatever state the scene data left them in; DisplayPrivacy shows
    // one of them if the question is needed.
    SetContainerActive(_portraitContainer, false);
    SetContainerActive(_landscapeContainer, false);
    StopAudio();
    if (const SaveGameData* data = Data()) {
        _ageRangeType = static_cast<AgeRangeType>(data->AgeRangeType);
    }
    // This has to follow the read of the save, because in a debug build the debug value replaces
    // the saved answer. Setting it to None brings the question up at each start, even after an
    // answer was saved.
    if (const GameController* game = GameController::Instance();
        game != nullptr && game->Build() == GameController::BuildType::DebugBuild) {
        _ageRangeType = _debugAgeRangeType;
    }
}

void UIPrivacyController::OnFirstFrame() {
    // Stopped a second time because sounds may have started since OnCreated. Music starts again in
    // SetupScene, which on the question's path waits for the answer.
    StopAudio();
    DisplayPrivacy();
}

void UIPrivacyController::StopAudio() const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->StopAudio();
    }
}

bool UIPrivacyController::LandscapeLayout() const {
    const UIController* controller = UIController::Instance();
    return controller != nullptr &&
           controller->DeviceOrientation() == UIController::DeviceOrientationType::Landscape;
}

engine::ui::Toggle* UIPrivacyController::PersonalDataToggle() const {
    return LandscapeLayout() ? _landscapePersonalDataToggle.Get() : _portraitPersonalDataToggle.Get();
}

// None means there is no answer yet, so the question goes up and the method ends there; Submit
// later does the two steps below. With a known answer the question is skipped.
void UIPrivacyController::DisplayPrivacy() {
    if (_ageRangeType == AgeRangeType::None) {
        SetContainerActive(LandscapeLayout() ? _landscapeContainer : _portraitContainer, true);
        if (UIController* controller = UIController::Instance()) {
            controller->PushUI(UIController::UIType::Privacy);
        }
        SetupPrivacy();
        return;
    }
    SetupScene();
    ShowFirstScreen();
}

// Reached from DisplayPrivacy when the answer is already known and from Submit when it has just
// been given, so both paths end on the same screen.
void UIPrivacyController::ShowFirstScreen() {
    UIController* controller = UIController::Instance();
    if (controller == nullptr) {
        return;
    }
    switch (controller->FirstUI()) {
    case UIController::FirstUIType::Game:
        controller->DisplayUIGame();
        break;
    case UIController::FirstUIType::MainMenu:
        controller->DisplayUIMainMenu();
        break;
    }
}

void UIPrivacyController::ShowProductName() const {
    if (engine::ui::Text* name =
            LandscapeLayout() ? _landscapeProductNameText.Get() : _portraitProductNameText.Get()) {
        name->SetText(engine::Application::ProductName());
    }
}

void UIPrivacyController::OnFrame() {
    // The window may change shape while the question is up: the layout
    // follows it, and the switch keeps what the player set.
    engine::SceneObject* landscape = _landscapeContainer.Get();
    engine::SceneObject* portrait = _portraitContainer.Get();
    // At most one layout is meant to be up, and landscape is looked at first. When neither is
    // active the question is not showing, so the method returns and a turned window does not bring
    // it back.
    engine::SceneObject* shown = landscape != nullptr && landscape->ActiveSelf()   ? landscape
                                 : portrait != nullptr && portrait->ActiveSelf() ? portrait
                                                                                 : nullptr;
    engine::SceneObject* wanted = LandscapeLayout() ? landscape : portrait;
    if (shown == nullptr || wanted == nullptr || wanted == shown) {
        return;
    }
    const engine::ui::Toggle* before =
        shown == landscape ? _landscapePersonalDataToggle.Get() : _portraitPersonalDataToggle.Get();
    // The choice is read from the old layout before the swap. If the player switched sharing off
    // in portrait, sharing is false and the landscape toggle is set to off too. Without an old
    // toggle it falls back to on, the starting state.
    const bool sharing = before == nullptr || before->IsOn();
    shown->SetActive(false);
    wanted->SetActive(true);
    ShowProductName();
    if (engine::ui::Toggle* toggle = PersonalDataToggle()) {
        // Set without notifying, since carrying the choice across is not the player changing it.
        // The save data already holds the matching flag.
        toggle->SetIsOnWithoutNotify(sharing);
    }
}

// Puts the question back to its starting state: no answer, sharing on, opt-out off. It changes the
// save data in memory without asking for a save; Submit does that once the player answers.
void UIPrivacyController::SetupPrivacy() {
    _ageRangeType = AgeRangeType::None;
    ShowProductName();
    if (engine::ui::Toggle* toggle = PersonalDataToggle()) {
        toggle->SetIsOnWithoutNotify(true);
    }
    // Sharing is on until the player switches it off.
    if (SaveGameData* data = Data()) {
        data->CCPAComplianceEnabled = false;
    }
}

void UIPrivacyController::SwitchCCPACompliance() {
    const engine::ui::Toggle* toggle = PersonalDataToggle();
    SaveGameData* data = Data();
    if (toggle != nullptr && data != nullptr) {
        // The toggle means "share" and the saved flag means "opted out", so they are opposites:
        // toggle on stores false, toggle off stores true.
        data->CCPAComplianceEnabled = !toggle->IsOn();
    }
}

void UIPrivacyController::SubmitPrivacyUnderThirteen() {
    Submit(AgeRangeType::YoungerThanThirteen);
}

void UIPrivacyController::SubmitPrivacyOverThirteen() {
    Submit(AgeRangeType::OlderThanThirteen);
}

// The order matters. The answer is stored first because SetupScene and the objects it calls read
// it back. HidePrivacy comes before ShowFirstScreen because PopUI names no screen, and run later
// it could take away the one just shown.
void UIPrivacyController::Submit(AgeRangeType ageRangeType) {
    _ageRangeType = ageRangeType;
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveGameData().AgeRangeType = static_cast<std::int32_t>(ageRangeType);
        save->SaveAfterChange();
    }
    SetupScene();
    HidePrivacy();
    ShowFirstScreen();
}

void UIPrivacyController::HidePrivacy() {
    if (UIController* controller = UIController::Instance()) {
        controller->PopUI();
    }
    // Both containers are hidden without asking which is up, so the result does not depend on the
    // orientation at this moment.
    SetContainerActive(_portraitContainer, false);
    SetContainerActive(_landscapeContainer, false);
}

void UIPrivacyController::NimbrelPrivacyPolicyURL() {
    engine::Application::OpenURL(kPrivacyPolicyURL);
}

// Applies the current answer to the scene. Both answers set up ads and then check the custom
// banner, but only the older one can lead to the install ping. With None neither happens, though
// the options screen and the music are still refreshed.
void UIPrivacyController::SetupScene() {
    switch (_ageRangeType) {
    case AgeRangeType::OlderThanThirteen: {
        SetupAdmob();
        CustomBannerPrivacyCheck();
        // The ping needs an install not yet marked and a tracking object that is active in the
        // scene. Since the mark waits for a successful answer, a failed ping leaves this condition
        // open for the next run.
        SaveGameData* data = Data();
        const GameController* game = GameController::Instance();
        const engine::SceneObject* tracking = game != nullptr ? game->TrackingControllerObject() : nullptr;
        // The tracking controller marks the install once the server has answered.
        if (data != nullptr && !data->FirstInstallAndroid && tracking != nullptr && tracking->ActiveInHierarchy()) {
            PingEndPoint();
        }
        break;
    }
    case AgeRangeType::YoungerThanThirteen:
        // Inactive objects are searched too, so that one already switched off is also brought in
        // line with the answer. Each one reads the age range from this controller's instance.
        for (ObjectDisabledOnUnderAge* marked :
             engine::FindAll<ObjectDisabledOnUnderAge>(engine::IncludeInactive::Yes)) {
            marked->DisabledOnUnderAge();
        }
        SetupAdmob();
        CustomBannerPrivacyCheck();
        break;
    case AgeRangeType::None:
        break;
    }
    if (const UIController* controller = UIController::Instance()) {
        if (UIOptions* options = controller->UIOptions()) {
            options->UpdateGameUI();
        }
    }
    if (AudioController* audio = AudioController::Instance()) {
        // Stopping first makes the music start afresh if SetupScene runs while it is already
        // playing.
        audio->StopBackgroundMusic();
        audio->PlayBackgroundMusic();
    }
}

void UIPrivacyController::SetupAdmob() {
    if (AdController* ads = AdController::Instance()) {
        ads->SetupAdmob();
    }
}

void UIPrivacyController::CustomBannerPrivacyCheck() {
    if (AdController* ads = AdController::Instance()) {
        ads->CustomBannerPrivacyCheck();
    }
}

void UIPrivacyController::PingEndPoint() {
    if (CustomTrackingController* tracking = CustomTrackingController::Instance()) {
        tracking->PingEndPoint();
    }
}

} // namespace game
