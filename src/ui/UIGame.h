#pragma once
// The head-up display of a game: score, life markers and the pause button.
// Showing it starts a game (unless one is being played), opens the tutorial
// over it when that is switched on, and hides the coin-for-video offer.

#include "UIScreen.h"

#include "engine/Handle.h"
#include "engine/ui/UI.h"

namespace game {

class UIGame : public UIScreen {
    ENGINE_TYPE(UIGame, UIScreen)
public:
    UIController::UIType ScreenType() const override { return UIController::UIType::Game; }

    // The tutorial switches the pause button off while it runs.
    void SetPauseButtonInteractableState(bool state);
    engine::ui::Button* PauseButton() const { return _pauseButton.Get(); }

protected:
    void AfterDisplay() override;
    void AfterHide() override;

private:
    // Opens the tutorial over the game when it is switched on; the banner
    // goes through the ad layer's links.
    void DisplayTutorial();
    void DisplayBanner();
    void HideBanner();

    engine::Ref<engine::ui::Button> _pauseButton;
};

} // namespace game
