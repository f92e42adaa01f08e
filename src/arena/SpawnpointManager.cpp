/*
 * Registers the arena's point lists by name for the type system and publishes the component as the
 * single instance. Readers reach the lists through Instance and its const getters, which hand out
 * references to the lists themselves.
 */
#include "SpawnpointManager.h"

#include "common/SingleInstance.h"

#include "engine/Reflect.h"

namespace game {

void SpawnpointManager::Describe(engine::TypeBuilder<SpawnpointManager>& type) {
    type.Field("_botSpawnPoints", &SpawnpointManager::_botSpawnPoints)
        .Field("_initialMovementPoints", &SpawnpointManager::_initialMovementPoints)
        .Field("_movementPoints", &SpawnpointManager::_movementPoints)
        .Field("_coinSpawnPoints", &SpawnpointManager::_coinSpawnPoints)
        .Field("_upperSafetyPoints", &SpawnpointManager::_upperSafetyPoints)
        .Field("_lowerSafetyPoints", &SpawnpointManager::_lowerSafetyPoints)
        .Field("_leftSafetyPoints", &SpawnpointManager::_leftSafetyPoints)
        .Field("_rightSafetyPoints", &SpawnpointManager::_rightSafetyPoints)
        .Field("_weaponSpawnPoints", &SpawnpointManager::_weaponSpawnPoints);
}
ENGINE_DEFINE_TYPE(SpawnpointManager)

void SpawnpointManager::OnCreated() {
    // The result is not needed, because no other set-up follows that a failed claim would have to
    // skip.
    ClaimSingleInstance(_instance, *this);
}

} // namespace game
