#pragma once

namespace game {

// Registers the sequence animators and their enumerations.
void RegisterAnimationTypes();

} // namespace game
