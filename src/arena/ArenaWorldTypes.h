#pragma once

namespace game {

// Makes the arena's world-side types (weapons, bots, hazards, props and the
// bolt coin) known to the data loader.
void RegisterArenaWorldTypes();

} // namespace game
