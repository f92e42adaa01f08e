#pragma once

namespace engine {

// Makes the physics components and settings known to the data loader.
void RegisterPhysicsTypes();

} // namespace engine
