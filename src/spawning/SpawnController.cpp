#include "SpawnController.h"

#include "services/EntityAsset.h"

#include "common/SingleInstance.h"
#include "services/PoolController.h"

#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/SceneObject.h"

namespace game {

void SpawnController::Describe(engine::TypeBuilder<SpawnController>&) {}
ENGINE_DEFINE_TYPE(SpawnController)

void SpawnController::OnCreated() {
    ClaimSingleInstance(_instance, *this);
}

void SpawnController::OnFirstFrame() {
    if (_instance.Get() != this) {
        return;
    }
    engine::SceneObject* container = engine::SceneObject::Create("Spawned Entity Container", &GetTransform());
    _spawnedEntityContainer = &container->GetTransform();
}

PoolType::ObjectType SpawnController::DefaultPoolOf(EditorEntityType entityType) {
    const EntityKind* kind = FindEntityKind(entityType);
    return kind != nullptr ? kind->pool : PoolType::ObjectType::Unassigned;
}

PoolType::ObjectType SpawnController::DefaultPoolOf(WeaponType weaponType) {
    const WeaponKind* kind = FindWeaponKind(weaponType);
    return kind != nullptr ? kind->pool : PoolType::ObjectType::Unassigned;
}

// AssetController::Instance()->EntityAsset.Get() once the asset controller
// holds the entity asset.
const EntityAsset* SpawnController::CurrentEntityAsset() const {
    return nullptr;
}

PoolType::ObjectType SpawnController::PoolOf(EditorEntityType entityType) const {
    if (entityType == EditorEntityType::Any) {
        return PoolType::ObjectType::Unassigned;
    }
    if (const EntityAsset* asset = CurrentEntityAsset()) {
        const EntityData* data = asset->EntityDataDictionary.Find(entityType);
        return data != nullptr ? data->ObjectType : PoolType::ObjectType::Unassigned;
    }
    return DefaultPoolOf(entityType);
}

PoolType::ObjectType SpawnController::PoolOf(WeaponType weaponType) const {
    if (weaponType == WeaponType::Any) {
        return PoolType::ObjectType::Unassigned;
    }
    if (const EntityAsset* asset = CurrentEntityAsset()) {
        const EntityData* data = asset->WeaponDataDictionary.Find(weaponType);
        return data != nullptr ? data->ObjectType : PoolType::ObjectType::Unassigned;
    }
    return DefaultPoolOf(weaponType);
}

engine::SceneObject* SpawnController::GetEntityObject(EditorEntityType entityType) {
    const PoolType::ObjectType pool = PoolOf(entityType);
    PoolController* pools = PoolController::Instance();
    if (pool == PoolType::ObjectType::Unassigned || pools == nullptr) {
        return nullptr;
    }
    return pools->GetPooledObject(pool);
}

engine::SceneObject* SpawnController::GetWeaponObject(WeaponType weaponType) {
    const PoolType::ObjectType pool = PoolOf(weaponType);
    PoolController* pools = PoolController::Instance();
    if (pool == PoolType::ObjectType::Unassigned || pools == nullptr) {
        return nullptr;
    }
    return pools->GetPooledObject(pool);
}

void SpawnController::Place(engine::SceneObject& object, const engine::Vector3& position) {
    engine::Transform& transform = object.GetTransform();
    transform.SetParent(_spawnedEntityContainer.Get());
    transform.SetPosition(position);
    object.SetActive(true);
}

void SpawnController::SpawnEntity(EditorEntityType entityType, const engine::Vector3& position) {
    engine::SceneObject* object = GetEntityObject(entityType);
    if (object == nullptr) {
        return;
    }
    Place(*object, position);
    // The behaviour graph's Setup with its target goes here once entities carry one.
}

void SpawnController::SpawnWeapon(WeaponType weaponType, const engine::Vector3& position) {
    engine::SceneObject* object = GetWeaponObject(weaponType);
    if (object == nullptr) {
        return;
    }
    // Set outright rather than turned from where it is: a weapon the state
    // machine's clearing put back keeps its last swing angle.
    const int degrees = engine::Random::Range(-360, 360);
    object->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(degrees)));
    Place(*object, position);
}

} // namespace game
