/*
 * Fills in the spawn and manual-score links of the state machine's WorldLinks, so that code
 * calling those links needs no knowledge of SpawnController.
 */
#include "SpawningConnections.h"

#include "SpawnController.h"

#include "flow/WorldController.h"

namespace game {

void ConnectSpawning() {
    WorldLinks& world = WorldController::Links();
    // Each handler looks the spawner up when it is called, so connecting does not need one to
    // exist yet. Without a spawner this link returns null, which callers must expect, and the
    // other two do nothing.
    world.SpawnEntity.Connect([](EditorEntityType entityType, const engine::Vector3& position) -> engine::SceneObject* {
        SpawnController* spawner = SpawnController::Instance();
        return spawner != nullptr ? spawner->SpawnEntity(entityType, position) : nullptr;
    });
    world.SpawnWeapon.Connect([](WeaponType weaponType, const engine::Vector3& position) {
        if (SpawnController* spawner = SpawnController::Instance()) {
            spawner->SpawnWeapon(weaponType, position);
        }
    });
    world.SetManualScore.Connect([] {
        if (SpawnController* spawner = SpawnController::Instance()) {
            spawner->SetManualScore();
        }
    });
}

} // namespace game
