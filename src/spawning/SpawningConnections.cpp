#include "SpawningConnections.h"

#include "SpawnController.h"

#include "flow/WorldController.h"

namespace game {

void ConnectSpawning() {
    WorldLinks& world = WorldController::Links();
    world.SpawnEntity.Connect([](EditorEntityType entityType, const engine::Vector3& position) {
        if (SpawnController* spawner = SpawnController::Instance()) {
            spawner->SpawnEntity(entityType, position);
        }
    });
    world.SpawnWeapon.Connect([](WeaponType weaponType, const engine::Vector3& position) {
        if (SpawnController* spawner = SpawnController::Instance()) {
            spawner->SpawnWeapon(weaponType, position);
        }
    });
    // SetManualScore is answered once the pattern spawner exists.
}

} // namespace game
