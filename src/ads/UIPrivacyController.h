#pragma once
// The privacy screen and age gate, asked once: the answer is saved and
// applied on every later start without showing the screen. The audio stays
// silent until an answer is applied, so nothing plays over the question.
// Its wide and tall layouts follow the screens' orientation, even while it is up.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/UI.h"

#include <string>

namespace game {

class UIPrivacyController : public engine::Component {
    ENGINE_TYPE(UIPrivacyController, engine::Component)
public:
    enum class AgeRangeType { None = 0, YoungerThanThirteen = 1, OlderThanThirteen = 2 };

    // The maker's privacy policy page, opened in the system browser.
    static constexpr const char* kPrivacyPolicyURL = "https://games.nimbrel.com/privacy";

    // The first one created.
    static UIPrivacyController* Instance() { return _instance.Get(); }

    void SubmitPrivacyUnderThirteen();
    void SubmitPrivacyOverThirteen();
    // The personal-data toggle changed; stored with the submit that follows.
    void SwitchCCPACompliance();
    void NimbrelPrivacyPolicyURL();

    // Asks the age question, or applies the stored answer and shows the first screen.
    void DisplayPrivacy();
    void SetupPrivacy();
    void HidePrivacy();
    // Applies the age range to the ad layer and the marked objects, re-applies
    // the options and restarts the music.
    void SetupScene();

    AgeRangeType AgeRange() const { return _ageRangeType; }
    AgeRangeType DebugAgeRangeType() const { return _debugAgeRangeType; }
    void SetDebugAgeRangeType(AgeRangeType ageRangeType) { _debugAgeRangeType = ageRangeType; }
    engine::SceneObject* PortraitContainer() const { return _portraitContainer.Get(); }
    engine::SceneObject* LandscapeContainer() const { return _landscapeContainer.Get(); }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Submit(AgeRangeType ageRangeType);
    void ShowFirstScreen();
    void ShowProductName() const;
    bool LandscapeLayout() const;
    engine::ui::Toggle* PersonalDataToggle() const;
    void StopAudio() const;

    // Wait for the ad controller, which joins this folder.
    void SetupAdmob();
    void CustomBannerPrivacyCheck();
    // The install ping (the tracking controller marks the install on success).
    void PingEndPoint();

    static inline engine::Ref<UIPrivacyController> _instance;

    AgeRangeType _ageRangeType = AgeRangeType::None;
    engine::Ref<engine::SceneObject> _portraitContainer;
    engine::Ref<engine::SceneObject> _landscapeContainer;
    engine::Ref<engine::ui::Text> _portraitProductNameText;
    engine::Ref<engine::ui::Text> _landscapeProductNameText;
    engine::Ref<engine::ui::Toggle> _portraitPersonalDataToggle;
    engine::Ref<engine::ui::Toggle> _landscapePersonalDataToggle;
    AgeRangeType _debugAgeRangeType = AgeRangeType::OlderThanThirteen;
};

} // namespace game
