#pragma once
// Where the arena's world side meets the player's robot and the screens: the
// player controller, the player body and the UI controller. In a scene
// without screens the game state stands in for the screen it would show.

#include "engine/Transform.h"

namespace game {

// The screens the arena's props react to.
enum class ArenaScreen { Game, MainMenu, GameOver, Other };

// The screen on top of the screen stack.
ArenaScreen ArenaActiveScreen();
// The transform that moves the player's robot; null when there is none.
engine::Transform* ArenaPlayerTransform();
// Whether the player's robot holds a weapon.
bool ArenaPlayerHasWeapon();

} // namespace game
