#pragma once
// Turns an entity or weapon kind into a pooled object and puts it in the
// arena: taken from its pool (which runs its Setup), parented to the
// spawned-entity container, placed and switched on. Single instance, kept
// across scene loads; the container is made on the first frame.
//
// The kinds map to pools through the entity asset's tables; until the asset
// controller hands one out, each kind uses the pool of the same name.
//
// Spawn points, spawn areas and the pattern spawner join this class as they
// are built.

#include "services/EntityKinds.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace game {

class EntityAsset;

class SpawnController : public engine::Component {
    ENGINE_TYPE(SpawnController, engine::Component)
public:
    // The arena's kinds and their pools: services/EntityKinds.h.
    using EditorEntityType = game::EditorEntityType;
    using WeaponType = game::WeaponType;

    static SpawnController* Instance() { return _instance.Get(); }

    // The pooled object of the kind, made ready by its Setup() but still
    // inactive in its pool; null for Any, and when the pool is exhausted.
    engine::SceneObject* GetEntityObject(EditorEntityType entityType);
    engine::SceneObject* GetWeaponObject(WeaponType weaponType);

    // Takes the entity from its pool, parents it to the container, places it
    // and switches it on. An exhausted pool spawns nothing, silently.
    void SpawnEntity(EditorEntityType entityType, const engine::Vector3& position);
    // The same for a weapon, which also lies at a random whole-degree angle
    // from -360 to 359 about z.
    void SpawnWeapon(WeaponType weaponType, const engine::Vector3& position);

    // Every spawned entity and weapon lives under this while it is out of its pool.
    engine::Transform* SpawnedEntityContainer() const { return _spawnedEntityContainer.Get(); }

    // The pool a kind maps to; Unassigned for Any.
    static PoolType::ObjectType DefaultPoolOf(EditorEntityType entityType);
    static PoolType::ObjectType DefaultPoolOf(WeaponType weaponType);

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    PoolType::ObjectType PoolOf(EditorEntityType entityType) const;
    PoolType::ObjectType PoolOf(WeaponType weaponType) const;
    void Place(engine::SceneObject& object, const engine::Vector3& position);

    // AssetController::Instance()->EntityAsset once the asset controller
    // holds one; null until then.
    const EntityAsset* CurrentEntityAsset() const;

    static inline engine::Ref<SpawnController> _instance;

    engine::Ref<engine::Transform> _spawnedEntityContainer;
};

} // namespace game
