/*
 * Carries out what follows the game screen's appearing and disappearing: the play counter, the
 * tutorial, the game state and the ads. Each controller is looked up on the spot and skipped when
 * absent, so the remaining steps still run.
 */
#include "UIGame.h"

#include "AdLinks.h"
#include "UITutorial.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"

#include "engine/Reflect.h"

namespace game {

void UIGame::Describe(engine::TypeBuilder<UIGame>& type) {
    type.Field("_pauseButton", &UIGame::_pauseButton)
        .Operation("SetPauseButtonInteractableState", &UIGame::SetPauseButtonInteractableState);
}
ENGINE_DEFINE_TYPE(UIGame)

void UIGame::AfterDisplay() {
    // Counts each call, even when the state tested below is already GamePlaying.
    if (GameController* game = GameController::Instance()) {
        game->IncrementGamePlayCounter();
    }
    DisplayTutorial();
    // Set only when it differs, so showing this screen during play does not set the state again.
    // The tutorial has already been asked to display by then.
    if (WorldController* world = WorldController::Instance();
        world != nullptr && world->CurrentGameState() != WorldController::GameStateType::GamePlaying) {
        world->SetGameState(WorldController::GameStateType::GamePlaying);
    }
    if (UIController* controller = UIController::Instance()) {
        controller->EnableRewardBasedVideoAdPlus(false);
    }
    DisplayBanner();
}

void UIGame::AfterHide() {
    HideBanner();
}

void UIGame::SetPauseButtonInteractableState(bool state) {
    if (engine::ui::Button* button = _pauseButton.Get()) {
        button->SetInteractable(state);
    }
}

void UIGame::DisplayTutorial() {
    const UIController* controller = UIController::Instance();
    if (game::UITutorial* tutorial = controller != nullptr ? controller->UITutorial() : nullptr) {
        tutorial->DisplayTutorial();
    }
}
void UIGame::DisplayBanner() { AdLinks::Get().DisplayBanner(); }
void UIGame::HideBanner() { AdLinks::Get().HideBanner(); }

} // namespace game
