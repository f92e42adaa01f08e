/*
 * Enters SaveGameController in the engine's type registry when called.
 */
#include "SaveTypes.h"

#include "SaveGameController.h"

#include "engine/Reflect.h"

namespace game {

void RegisterSaveTypes() {
    engine::TypeRegistry::Register<SaveGameController>();
}

} // namespace game
