#include "SpawningTypes.h"

#include "SpawnController.h"

#include "engine/Reflect.h"

namespace game {

void RegisterSpawningTypes() {
    engine::TypeRegistry::Register<SpawnController>();
}

} // namespace game
