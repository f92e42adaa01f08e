#pragma once

namespace game {

// Connects the screens' answers to flow and to the audio at start-up: the
// pause screen's permission, the score and coin counters and the options
// screen's kind.
void ConnectUI();

} // namespace game
