#pragma once

namespace game {

// Registers the player robot's types (controller and body).
void RegisterPlayerTypes();

} // namespace game
