#pragma once
// Where the arena meets the rest of the game. Inside the arena: the screen its
// props react to and the player's robot. Below it: ConnectArena() answers the
// state machine's and the directors' questions about the robot, the starting
// light and the spawn points (WorldController::Links()).

#include "engine/Transform.h"

namespace game {

// The screens the arena's props react to.
enum class ArenaScreen { Game, MainMenu, GameOver, Other };

// The screen on top of the screen stack; in a scene without screens the game
// state stands in for the screen it would show.
ArenaScreen ArenaActiveScreen();
// The transform that moves the player's robot; null when there is none.
engine::Transform* ArenaPlayerTransform();
// Whether the player's robot holds a weapon.
bool ArenaPlayerHasWeapon();

// Connects the arena's answers to the state machine at start-up.
void ConnectArena();

} // namespace game
