#pragma once

namespace game {

// Connects the spawner to the state machine's directors at start-up.
void ConnectSpawning();

} // namespace game
