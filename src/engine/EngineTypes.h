#pragma once

namespace engine {

// Makes the engine's component and asset types known to the data loader.
void RegisterEngineTypes();

} // namespace engine
