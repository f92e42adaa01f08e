/*
 * Makes both halves of the robot known to the engine's type registry in one call.
 */
#include "PlayerTypes.h"

#include "PlayerBody.h"
#include "PlayerController.h"

#include "engine/Reflect.h"

namespace game {

void RegisterPlayerTypes() {
    engine::TypeRegistry::Register<PlayerController>();
    engine::TypeRegistry::Register<PlayerBody>();
}

} // namespace game
