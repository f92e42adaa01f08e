#pragma once
// The main menu. Coming back to it from a game (the pause or game-over
// screen's home button) ends that game; coming back from the options, credits
// or shop does not. Every showing counts one play in the save data.

#include "UIScreen.h"

namespace game {

class UIMainMenu : public UIScreen {
    ENGINE_TYPE(UIMainMenu, UIScreen)
public:
    UIController::UIType ScreenType() const override { return UIController::UIType::MainMenu; }

protected:
    void AfterDisplay() override;
};

} // namespace game
