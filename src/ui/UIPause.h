#pragma once
// The pause overlay: shown over the game screen with the background, it stops
// game time and resumes it when it hides. The state machine closes it to use
// while a state is still entering (SetPause(false)) and opens it again once the
// state runs; while closed, Display does nothing at all.

#include "UIScreen.h"

namespace game {

class UIPause : public UIScreen {
    ENGINE_TYPE(UIPause, UIScreen)
public:
    void Display(bool displayUIBackground) override;
    UIController::UIType ScreenType() const override { return UIController::UIType::Pause; }

    void SetPause(bool state) { _pauseEnabled = state; }
    bool PauseEnabled() const { return _pauseEnabled; }

protected:
    void AfterDisplay() override;
    void AfterHide() override;

private:
    // Asks the ad layer (through its links) to check the connection and load an ad.
    void CheckInternetConnectionAndRequest();

    bool _pauseEnabled = true;
};

} // namespace game
