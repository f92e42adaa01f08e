#include "ArenaConnections.h"

#include "PlayerBody.h"
#include "PlayerController.h"

#include "flow/WorldController.h"
#include "ui/UIController.h"

namespace game {

ArenaScreen ArenaActiveScreen() {
    if (const UIController* ui = UIController::Instance()) {
        switch (ui->ActiveUI()) {
        case UIController::UIType::Game:
            return ArenaScreen::Game;
        case UIController::UIType::MainMenu:
            return ArenaScreen::MainMenu;
        case UIController::UIType::GameOver:
            return ArenaScreen::GameOver;
        default:
            return ArenaScreen::Other;
        }
    }
    // A scene without screens (the arena on its own): the state stands in for
    // the screen the game would show.
    const WorldController* world = WorldController::Instance();
    if (world == nullptr) {
        return ArenaScreen::Other;
    }
    switch (world->CurrentGameState()) {
    case WorldController::GameStateType::GamePlaying:
        return ArenaScreen::Game;
    case WorldController::GameStateType::GameOver:
        return ArenaScreen::GameOver;
    case WorldController::GameStateType::GameNotPlaying:
        return ArenaScreen::MainMenu;
    }
    return ArenaScreen::Other;
}

engine::Transform* ArenaPlayerTransform() {
    const PlayerController* player = PlayerController::Instance();
    return player != nullptr ? player->PlayerTransform() : nullptr;
}

bool ArenaPlayerHasWeapon() {
    const PlayerBody* body = PlayerBody::Instance();
    return body != nullptr && body->IsWeaponEquipped();
}

} // namespace game
