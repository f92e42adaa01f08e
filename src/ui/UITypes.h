#pragma once

namespace game {

// Makes the screens, counters and element animators known to the data loader,
// with the enumerations their fields use.
void RegisterUITypes();

} // namespace game
