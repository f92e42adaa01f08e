#pragma once

namespace game {

// Makes the diagnostics components known to the data loader.
void RegisterDiagnosticsTypes();

} // namespace game
