#pragma once

namespace game {

// Describes the camera rig's enumerations and registers its types.
void RegisterCameraTypes();

} // namespace game
