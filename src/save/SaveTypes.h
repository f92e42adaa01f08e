#pragma once

namespace game {

// Makes the save controller known to the data loader.
void RegisterSaveTypes();

} // namespace game
