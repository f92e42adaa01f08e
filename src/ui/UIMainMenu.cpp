/*
 * Decides, when the menu is shown, whether the game behind it has ended, and then counts the
 * showing in the save data.
 */
#include "UIMainMenu.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"

#include "engine/Reflect.h"

namespace game {

void UIMainMenu::Describe(engine::TypeBuilder<UIMainMenu>&) {}
ENGINE_DEFINE_TYPE(UIMainMenu)

void UIMainMenu::AfterDisplay() {
    using UIType = UIController::UIType;
    const GameController* game = GameController::Instance();
    const UIController* controller = UIController::Instance();
    // With a play count of zero the game state is left alone, whichever screen was used last.
    if (game != nullptr && controller != nullptr && game->GamePlayCounter() > 0) {
        // Back from a game (pause or game over) ends it; back from a screen
        // opened from the menu does not.
        const UIType closed = controller->PreviouslyUsedUI();
        // A screen type that is not in this list counts as coming from a game, so a new screen
        // opened from the menu has to be added here.
        const bool fromMenuScreen = closed == UIType::Options || closed == UIType::Credits ||
                                    closed == UIType::Shop || closed == UIType::Mission ||
                                    closed == UIType::Pause || closed == UIType::Tutorial;
        if (!fromMenuScreen) {
            if (WorldController* world = WorldController::Instance()) {
                world->SetGameState(WorldController::GameStateType::GameNotPlaying);
            }
        }
    }
    if (SaveGameController* save = SaveGameController::Instance()) {
        // The new count is in the save data before SaveAfterChange is called.
        save->SaveGameData().GamePlayCounter = SaturatingAdd(save->SaveGameData().GamePlayCounter, 1);
        save->SaveAfterChange();
    }
}

} // namespace game
