/*
 * Answers questions across the arena's edge by looking up the live singletons at the moment of
 * each call, so no pointer is kept between calls. ConnectArena hands these answers to the state
 * machine's links and to one link of the save data, while the arena's own props call the three
 * public questions directly. An absent singleton turns into null, false, the Other screen or a
 * skipped action, so callers need no check of their own before asking.
 */
#include "ArenaConnections.h"

#include "PlayerBody.h"
#include "PlayerController.h"
#include "SpawnpointManager.h"
#include "StartingLight.h"

#include "flow/WorldController.h"
#include "save/SaveGameData.h"
#include "services/ScreenState.h"

namespace game {

ArenaScreen ArenaActiveScreen() {
    if (const std::optional<UIType> screen = ScreenState::ActiveScreen()) {
        // Asked before the screen's own type, so props stay in their game behaviour whatever
        // screen lies on top while this holds.
        if (ScreenState::GameRunsUnderActiveScreen()) {
            return ArenaScreen::Game;
        }
        switch (*screen) {
        case UIType::Game:
            return ArenaScreen::Game;
        case UIType::MainMenu:
            return ArenaScreen::MainMenu;
        case UIType::GameOver:
            return ArenaScreen::GameOver;
        default:
            return ArenaScreen::Other;
        }
    }
    // Reached when no screen is active; the game state then picks the answer, and a scene without
    // a controller counts as Other.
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

namespace {

const WorldLinks::PointList* PointsOf(ArenaPoints list) {
    // Null here means there is no manager, which is not the same as an empty list, so a caller has
    // to test the pointer before walking it.
    const SpawnpointManager* points = SpawnpointManager::Instance();
    if (points == nullptr) {
        return nullptr;
    }
    switch (list) {
    case ArenaPoints::BotSpawnPoints:
        return &points->BotSpawnPoints();
    case ArenaPoints::InitialMovementPoints:
        return &points->InitialMovementPoints();
    case ArenaPoints::MovementPoints:
        return &points->MovementPoints();
    case ArenaPoints::CoinSpawnPoints:
        return &points->CoinSpawnPoints();
    }
    return nullptr;
}

} // namespace

void ConnectArena() {
    WorldLinks& world = WorldController::Links();
    // The handlers capture nothing and look the object up when called, so one connection at
    // start-up keeps working when the robot or the light is replaced.
    world.SetupPlayerBody.Connect([] {
        if (PlayerBody* body = PlayerBody::Instance()) {
            body->Setup();
        }
    });
    world.SetupStartingLight.Connect([] {
        if (StartingLight* light = StartingLight::Instance()) {
            light->Setup();
        }
    });
    world.ResetPlayer.Connect([] {
        if (PlayerController* player = PlayerController::Instance()) {
            player->ResetPlayer();
        }
    });
    world.PlayGameOverSoundEffect.Connect([] {
        if (PlayerController* player = PlayerController::Instance()) {
            player->GameOverSoundEffect();
        }
    });
    world.IsGameReady.Connect([] {
        const StartingLight* light = StartingLight::Instance();
        return light != nullptr && light->IsGameReady();
    });
    world.PlayerTransform.Connect([]() -> const engine::Transform* { return ArenaPlayerTransform(); });
    world.PlayerHasWeapon.Connect(&ArenaPlayerHasWeapon);
    world.Points.Connect(&PointsOf);
    // This link belongs to the save data, not to the state machine.
    SaveGameData::Links().EquipCurrentShopItem.Connect([] {
        if (PlayerBody* body = PlayerBody::Instance()) {
            body->EquipShopItems();
        }
    });
}

} // namespace game
