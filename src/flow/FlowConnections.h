#pragma once

namespace game {

// Connects the configuration assets of flow to the audio below it at start-up.
void ConnectFlow();

} // namespace game
