#pragma once

namespace game {

// Makes the game-flow components, records and assets known to the data loader.
void RegisterFlowTypes();

} // namespace game
