/*
 * Registers the spawning components and data types with the engine's type registry, one call per
 * type; it has to run before the loader meets data that uses them.
 */
#include "SpawningTypes.h"

#include "PatternAsset.h"
#include "PatternSpawnTimer.h"
#include "SpawnController.h"
#include "SpawnIndicator.h"

#include "engine/Reflect.h"

namespace game {

void RegisterSpawningTypes() {
    engine::TypeRegistry::Register<SpawnController>();
    engine::TypeRegistry::Register<PatternAsset>();
    engine::TypeRegistry::Register<PatternSpawnTimer>();
    engine::TypeRegistry::Register<SpawnIndicator>();
}

} // namespace game
