#pragma once

namespace game {

// Makes the spawning types and their enumerations known to the data loader.
void RegisterSpawningTypes();

} // namespace game
