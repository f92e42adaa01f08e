#pragma once

namespace app {

// Registers every engine and game type with the data loader.
void RegisterAllTypes();

} // namespace app
