#pragma once
// What happens in the arena that the screens above may want to hear of: the
// tutorial's goals count these. The arena raises them by name; whoever
// listens connects at start-up (ConnectUI), so the arena never includes a
// screen. The names are the labels the tutorial's data matches.

#include "common/Connection.h"

namespace game {

namespace ArenaEvent {
// The player's robot took a weapon off the floor.
inline constexpr const char* WeaponPickedUp = "WeaponPickedUp";
// A bot was finished by the player's weapon (it scored).
inline constexpr const char* BotWrecked = "BotWrecked";
// The player's robot collected a bolt coin.
inline constexpr const char* CoinCollected = "CoinCollected";
} // namespace ArenaEvent

struct ArenaEventLinks {
    Connection<void(const char*)> Raised;
};

ArenaEventLinks& ArenaEvents();

} // namespace game
