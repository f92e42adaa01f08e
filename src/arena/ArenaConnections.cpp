#include "ArenaConnections.h"

#include "PlayerBody.h"
#include "PlayerController.h"

#include "flow/WorldController.h"

namespace game {

// UIController::Instance()->ActiveUI() once the UI controller exists. Until
// then the state stands in for the screen the game would show.
ArenaScreen ArenaActiveScreen() {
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
