#pragma once
// The yes-or-no dialog. Each opening operation asks one question; Yes acts on
// the question that is open. The no button is wired in the scene (to the back
// action).

#include "UIScreen.h"

#include "engine/Handle.h"
#include "engine/ui/UI.h"

#include <string>

namespace game {

class UIConfirm : public UIScreen {
    ENGINE_TYPE(UIConfirm, UIScreen)
public:
    enum class ConfirmType {
        QuitApplication = 0,
        EnableTutorial = 1,
        ResetGame = 2,
        RewardBasedVideoAdCurrency = 3
    };

    // Seconds the score and coin counters take to run down after a reset.
    static constexpr float kResetCountDuration = 0.25f;

    UIController::UIType ScreenType() const override { return UIController::UIType::Confirm; }

    void QuitApplication();
    void EnableTutorial();
    void ResetGame();
    void RewardBasedVideoAdCurrency();
    void Setup(ConfirmType confirm, const std::string& titleText, const std::string& contentText);
    void Yes();

    // The question texts ("<#RRGGBBAA>" … "</color>" colour the warning and
    // the currency).
    static std::string QuitApplicationContent();
    static std::string ResetGameContent();
    static std::string RewardBasedVideoAdCurrencyContent();

    ConfirmType CurrentConfirm() const { return _confirm; }
    engine::ui::Text* TitleText() const { return _titleText.Get(); }
    engine::ui::Text* ContentText() const { return _contentText.Get(); }

private:
    // Back to the main menu from the options screen under the dialog.
    void CloseToMainMenu();
    // Wait for the ad layer (see the definitions).
    void DisplayRewardBasedVideo();
    static int RewardBasedVideoCoinAmount();

    engine::Ref<engine::ui::Text> _titleText;
    engine::Ref<engine::ui::Text> _contentText;
    ConfirmType _confirm = ConfirmType::QuitApplication;
};

} // namespace game
