#pragma once

namespace game {

// Describes the input folder's enumerations and registers its types.
void RegisterInputTypes();

} // namespace game
