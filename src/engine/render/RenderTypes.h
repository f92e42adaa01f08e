#pragma once

namespace engine {

// Makes the render module's types known to the data loader, registers the
// sprite loader and the world render system.
void RegisterRenderTypes();

} // namespace engine
