#pragma once

namespace game {

// Makes the shared services' components, assets and enumerations known to the
// data loader. Called from app::RegisterAllTypes().
void RegisterServicesTypes();

} // namespace game
