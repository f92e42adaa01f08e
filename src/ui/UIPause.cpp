/*
 * Stops the game once the pause screen has been displayed and resumes it when the screen hides,
 * unless showing is switched off.
 */
#include "UIPause.h"

#include "AdLinks.h"

#include "flow/GameController.h"

#include "engine/Reflect.h"

namespace game {

void UIPause::Describe(engine::TypeBuilder<UIPause>& type) {
    type.Field("_pauseEnabled", &UIPause::_pauseEnabled).Operation("SetPause", &UIPause::SetPause);
}
ENGINE_DEFINE_TYPE(UIPause)

void UIPause::Display(bool displayUIBackground) {
    // Returning before the base call means that no stack entry is pushed and AfterDisplay does not
    // run, so the game is not paused. Hide has no such check.
    if (!_pauseEnabled) {
        return;
    }
    UIScreen::Display(displayUIBackground);
}

void UIPause::AfterDisplay() {
    if (GameController* game = GameController::Instance()) {
        game->PauseGame();
    }
    CheckInternetConnectionAndRequest();
}

void UIPause::AfterHide() {
    if (GameController* game = GameController::Instance()) {
        game->ResumeGame();
    }
}

void UIPause::CheckInternetConnectionAndRequest() { AdLinks::Get().CheckInternetConnectionAndRequest(); }

} // namespace game
