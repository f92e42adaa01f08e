#pragma once

namespace app {

// Registers every engine and game type with the data loader, and connects
// each game folder's answers to the folders below it (WorldController::Links()
// and the like). Called once at start-up, before any scene loads.
void RegisterAllTypes();

} // namespace app
