/*
 * Fills the collection's pools when created, then hands out objects and plays effects from them.
 * The maps here only point at the collection's records, so containers and lists are kept in those
 * records. For default and object pools the container is the free list: any child of it counts as
 * available, and returning an object means parenting it there again and switching it off. Effects
 * stay in their container and count as free while they are not playing. The per-pool lists hold
 * what was made, in use or not, which is how the ReturnAll calls reach objects that have left
 * their container.
 */
#include "PoolController.h"

#include "PooledObject.h"

#include "common/SingleInstance.h"
#include "diagnostics/Debug.h"

#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/particles/Particles.h"

#include <string>

namespace game {

void PoolController::Describe(engine::TypeBuilder<PoolController>& type) {
    type.Operation("ReturnAllDefaultPooledObjects", &PoolController::ReturnAllDefaultPooledObjects)
        .Operation("ReturnAllPooledObjects",
                   static_cast<void (PoolController::*)()>(&PoolController::ReturnAllPooledObjects))
        .Operation("ReturnAllPooledParticleSystems",
                   static_cast<void (PoolController::*)()>(&PoolController::ReturnAllPooledParticleSystems))
        .Operation("ReturnEverything", &PoolController::ReturnEverything);
}
ENGINE_DEFINE_TYPE(PoolController)

namespace {

// "Pool AudioSource (3)"; built by appending, which g++ 12 does not warn about.
std::string IndexedName(const char* prefix, const char* typeName, std::size_t index) {
    std::string name = prefix;
    name += typeName;
    name += " (";
    name += std::to_string(index);
    name += ')';
    return name;
}

template <class Key> void ReportMissingPool(const char* family, Key poolType) {
    std::string message = "PoolController: the pool collection has no ";
    message += family;
    message += " pool ";
    message += engine::EnumName(poolType);
    message += " (value ";
    message += std::to_string(static_cast<int>(poolType));
    message += ')';
    Debug::LogError(message);
}

// Logs an error for a missing pool and returns null, so callers only need to test the result.
template <class Key, class Record>
Record* Lookup(const engine::OrderedMap<Key, Record*>& map, Key poolType, const char* family) {
    Record* const* found = map.Find(poolType);
    if (found == nullptr) {
        ReportMissingPool(family, poolType);
        return nullptr;
    }
    return *found;
}

// The effects inside a pooled object (a bot's smoke and fire) get their
// particle room as the pool is filled, not the first time the object shows
// them in play.
void MakeEffectRoom(const engine::SceneObject& object) {
    std::vector<engine::ParticleSystem*> systems;
    // Inactive ones must be included: AddPooledObject has already switched the object off when it
    // calls this.
    object.GetComponentsInChildren(systems, engine::IncludeInactive::Yes);
    for (engine::ParticleSystem* system : systems) {
        // Writes the limit back unchanged; the call itself makes the room, so the line is not
        // redundant.
        system->SetMaxParticles(system->MaxParticles());
    }
}

void Return(engine::SceneObject& object, engine::Transform& container) {
    // Parented before it is switched off, so the object already counts as free when its disable
    // hooks run.
    object.GetTransform().SetParent(&container, true);
    object.SetActive(false);
}

} // namespace

void PoolController::OnCreated() {
    // A controller that does not get the claim stops here with empty maps, and so does not refill
    // the records that the claiming one uses.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    PoolCollection& collection = PoolCollection::Instance();
    // The binding must be a reference: the address of a copy would dangle after each pass.
    for (auto& [poolType, pool] : collection.PooledDefaultDictionary) {
        _poolDefaultDictionary[poolType] = &pool;
    }
    for (auto& [poolType, pool] : collection.PooledObjectDictionary) {
        _poolDictionary[poolType] = &pool;
    }
    for (auto& [poolType, pool] : collection.PooledEffectDictionary) {
        _poolParticleDictionary[poolType] = &pool;
    }

    // Default and object pools fill the same way; only their keys differ.
    const auto fillObjectPools = [this](auto& dictionary) {
        for (auto& [poolType, pool] : dictionary) {
            const char* typeName = engine::EnumName(poolType);
            engine::Transform* container = CreateContainer(std::string(typeName) + " Container");
            pool->ContainerTransform = container;
            // The list belongs to the collection's record, so entries from an earlier fill are
            // dropped. This also restarts the numbering: an Axe pool with Amount 2 gets "Pool Axe
            // (0)" and "Pool Axe (1)".
            pool->PooledObjectList.clear();
            for (std::int32_t i = 0; i < pool->Amount; ++i) {
                AddPooledObject(*pool->ObjectTemplate, *container, pool->PooledObjectList, typeName);
            }
        }
    };
    fillObjectPools(_poolDefaultDictionary);
    fillObjectPools(_poolDictionary);
    for (auto& [poolType, pool] : _poolParticleDictionary) {
        const char* typeName = engine::EnumName(poolType);
        // Set before the loop because AddPooledEffect reads the container from the record.
        pool->ContainerTransform = CreateContainer(std::string(typeName) + " Particle Container");
        pool->ParticleSystemList.clear();
        pool->ParticleTransformList.clear();
        for (std::int32_t i = 0; i < pool->Amount; ++i) {
            AddPooledEffect(*pool, typeName);
        }
    }
}

engine::Transform* PoolController::CreateContainer(const std::string& name) {
    engine::Transform& container = engine::SceneObject::Create(name, &GetTransform())->GetTransform();
    // Keeps the containers in the order they are made, which follows the collection file.
    container.SetAsLastSibling();
    return &container;
}

engine::SceneObject* PoolController::AddPooledObject(const engine::SceneObject& objectTemplate,
                                                     engine::Transform& container,
                                                     std::vector<engine::Ref<engine::SceneObject>>& list,
                                                     const char* typeName) {
    engine::SceneObject* object = engine::Instantiate(objectTemplate, &container, false);
    // Named before it is appended, so the number equals the object's index in the list.
    object->SetName(IndexedName("Pool ", typeName, list.size()));
    object->SetActive(false);
    list.emplace_back(object);
    MakeEffectRoom(*object);
    return object;
}

engine::ParticleSystem* PoolController::AddPooledEffect(PooledEffectData& pool, const char* typeName) {
    // Made inside the container, which is where the effect ends up anyway; an
    // effect never waits at the scene's root.
    engine::SceneObject* object =
        engine::Instantiate(*pool.EffectTemplate, pool.ContainerTransform.Get(), false);
    object->SetName(IndexedName("Pool Particle System ", typeName, pool.ParticleSystemList.size()));
    auto* system = object->GetComponent<engine::ParticleSystem>();
    // Switched off before the system's first update, so a copy never plays by itself.
    system->SetPlayOnAwake(false);
    // Idle effects stay active, because PlayParticleSystemAtLocation only moves and plays them and
    // does not switch them on.
    object->SetActive(true);
    pool.ParticleSystemList.emplace_back(system);
    // Both lists grow together, so one index means the same copy in each.
    pool.ParticleTransformList.emplace_back(&object->GetTransform());
    return system;
}

// Looks without taking: the child stays in the container, so a second call returns the same object
// unless it has been moved out in between.
engine::SceneObject* PoolController::FirstAvailable(engine::Transform* container) {
    if (container == nullptr || container->ChildCount() == 0) {
        return nullptr;
    }
    return &container->GetChild(0)->Object();
}

// This getter and the two below return null for a missing pool without the error that Lookup logs.
PooledDefaultData* PoolController::DefaultPool(PoolType::DefaultType poolType) const {
    PooledDefaultData* const* pool = _poolDefaultDictionary.Find(poolType);
    return pool != nullptr ? *pool : nullptr;
}

PooledObjectData* PoolController::ObjectPool(PoolType::ObjectType poolType) const {
    PooledObjectData* const* pool = _poolDictionary.Find(poolType);
    return pool != nullptr ? *pool : nullptr;
}

PooledEffectData* PoolController::EffectPool(PoolType::EffectType poolType) const {
    PooledEffectData* const* pool = _poolParticleDictionary.Find(poolType);
    return pool != nullptr ? *pool : nullptr;
}

// Null means a missing pool, which is logged, or, without a log entry, a lost container or an
// empty pool that may not grow. Callers must handle it.
engine::SceneObject* PoolController::GetPooledObject(PoolType::ObjectType poolType) {
    PooledObjectData* pool = Lookup(_poolDictionary, poolType, "object");
    if (pool == nullptr || !pool->ContainerTransform) {
        return nullptr;
    }
    engine::SceneObject* object = FirstAvailable(pool->ContainerTransform.Get());
    if (object == nullptr) {
        if (!pool->HasFlag(PooledObjectData::PooledObjectFlags::CanGrow)) {
            return nullptr;
        }
        // Grows by one. The new object starts as a child of the container, like those of the first
        // fill.
        object = AddPooledObject(*pool->ObjectTemplate, *pool->ContainerTransform, pool->PooledObjectList,
                                 engine::EnumName(poolType));
    }
    // Runs on every hand-out, for a newly grown object as well as a reused one.
    if (auto* pooled = object->GetComponent<PooledObject>()) {
        pooled->Setup();
    }
    return object;
}

// Works like the overload above but without Setup: the object comes back still under its
// container, so the caller has to move it out before the next request or the same one is handed
// out again.
engine::SceneObject* PoolController::GetPooledObject(PoolType::DefaultType poolType) {
    PooledDefaultData* pool = Lookup(_poolDefaultDictionary, poolType, "default");
    if (pool == nullptr || !pool->ContainerTransform) {
        return nullptr;
    }
    engine::SceneObject* object = FirstAvailable(pool->ContainerTransform.Get());
    if (object == nullptr && pool->CanGrow) {
        object = AddPooledObject(*pool->ObjectTemplate, *pool->ContainerTransform, pool->PooledObjectList,
                                 engine::EnumName(poolType));
    }
    return object;
}

// The caller must name the pool the object came from. Nothing compares the two, and an object put
// in another container would later be handed out as that kind.
void PoolController::ReturnPooledObject(PoolType::ObjectType poolType, engine::SceneObject* object) {
    PooledObjectData* pool = Lookup(_poolDictionary, poolType, "object");
    if (pool != nullptr && pool->ContainerTransform && object != nullptr) {
        Return(*object, *pool->ContainerTransform);
    }
}

void PoolController::ReturnPooledObject(PoolType::DefaultType poolType, engine::SceneObject* object) {
    PooledDefaultData* pool = Lookup(_poolDefaultDictionary, poolType, "default");
    if (pool != nullptr && pool->ContainerTransform && object != nullptr) {
        Return(*object, *pool->ContainerTransform);
    }
}

// Walks the list rather than the container, since objects in use have left the container. Inactive
// ones are skipped, even if they were taken. The size is read on each pass, so objects added
// during the loop are visited too.
void PoolController::ReturnActive(std::vector<engine::Ref<engine::SceneObject>>& list,
                                  engine::Transform* container) {
    if (container == nullptr) {
        return;
    }
    // By index: an object's disable hook may take from the pool and make it grow.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Holds the object itself, not a reference to the list entry, which growth during Return
        // could move.
        engine::SceneObject* object = list[i].Get();
        if (object != nullptr && object->ActiveInHierarchy()) {
            Return(*object, *container);
        }
    }
}

void PoolController::ReturnAllPooledObjects(PoolType::ObjectType poolType) {
    if (PooledObjectData* pool = Lookup(_poolDictionary, poolType, "object")) {
        ReturnActive(pool->PooledObjectList, pool->ContainerTransform.Get());
    }
}

void PoolController::ReturnAllPooledObjects(PoolType::DefaultType poolType) {
    if (PooledDefaultData* pool = Lookup(_poolDefaultDictionary, poolType, "default")) {
        ReturnActive(pool->PooledObjectList, pool->ContainerTransform.Get());
    }
}

void PoolController::ReturnAllDefaultPooledObjects() {
    for (auto& [poolType, pool] : _poolDefaultDictionary) {
        ReturnActive(pool->PooledObjectList, pool->ContainerTransform.Get());
    }
}

void PoolController::ReturnAllPooledObjects() {
    for (auto& [poolType, pool] : _poolDictionary) {
        // The flag counts only in this sweep; the overload that takes a pool type returns flagged
        // pools as well.
        if (!pool->HasFlag(PooledObjectData::PooledObjectFlags::ExcludeFromReturnAllObjects)) {
            ReturnActive(pool->PooledObjectList, pool->ContainerTransform.Get());
        }
    }
}

// Plays the first idle copy, or a new one when all are busy. Effect pools have no growth limit, so
// a pool reaches its peak of overlapping effects: with Amount 4, a fifth one at the same time adds
// a copy that stays.
void PoolController::PlayParticleSystemAtLocation(PoolType::EffectType poolParticleType,
                                                  const engine::Vector3& position) {
    PooledEffectData* pool = Lookup(_poolParticleDictionary, poolParticleType, "effect");
    if (pool == nullptr || !pool->ContainerTransform) {
        return;
    }
    engine::ParticleSystem* chosen = nullptr;
    for (const engine::Ref<engine::ParticleSystem>& entry : pool->ParticleSystemList) {
        engine::ParticleSystem* system = entry.Get();
        if (system != nullptr && !system->IsPlaying()) {
            chosen = system;
            break;
        }
    }
    if (chosen == nullptr) {
        chosen = AddPooledEffect(*pool, engine::EnumName(poolParticleType));
    }
    // Moved before playing, so that nothing is emitted where the copy was last used.
    chosen->GetTransform().SetPosition(position);
    chosen->Play(engine::ParticleSystem::ChildSystems::Include);
}

// Effects are already in their container, so returning them means stopping them. Clearing also
// removes particles still in the air instead of letting them run out.
void PoolController::ReturnAllPooledParticleSystems(PoolType::EffectType poolParticleType) {
    PooledEffectData* pool = Lookup(_poolParticleDictionary, poolParticleType, "effect");
    if (pool == nullptr) {
        return;
    }
    for (const engine::Ref<engine::ParticleSystem>& entry : pool->ParticleSystemList) {
        if (engine::ParticleSystem* system = entry.Get()) {
            system->Stop(engine::ParticleSystem::ChildSystems::Include,
                         engine::ParticleSystem::StopBehaviour::StopEmittingAndClear);
        }
    }
}

void PoolController::ReturnAllPooledParticleSystems() {
    for (auto& [poolType, pool] : _poolParticleDictionary) {
        ReturnAllPooledParticleSystems(poolType);
    }
}

// Object pools flagged ExcludeFromReturnAllObjects keep their objects in play here too, because
// the sweep it calls skips them.
void PoolController::ReturnEverything() {
    ReturnAllDefaultPooledObjects();
    ReturnAllPooledObjects();
    ReturnAllPooledParticleSystems();
}

} // namespace game
