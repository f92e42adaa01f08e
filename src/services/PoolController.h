#pragma once
// Every pool of the game, filled once at start-up so play never instantiates.
// "Free" means "an inactive child of the pool's container": no separate free
// list can drift from what the scene shows, and an object switched off
// somewhere else is simply not offered until it comes back.
//
// Scene hierarchy under the controller's object, for a collection with an
// AudioSource default pool of 2 and a Poof effect pool of 1:
//   AudioSource Container / Pool AudioSource (0), Pool AudioSource (1)
//   Poof Particle Container / Pool Particle System Poof (0)
//
// A pool type the collection has no entry for is a configuration error: it is
// logged and the operation does nothing (a request yields none).

#include "PoolCollection.h"
#include "PoolType.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector.h"

namespace game {

class PoolController : public engine::Component {
    ENGINE_TYPE(PoolController, engine::Component)
public:
    static PoolController* Instance() { return _instance.Get(); }

    // The container's first child, made ready with its PooledObject's Setup().
    // When the container is empty the pool grows if its flags allow CanGrow;
    // otherwise the result is null. The object is still inactive and still
    // under the container.
    engine::SceneObject* GetPooledObject(PoolType::ObjectType poolType);
    // As above, growing by the pool's CanGrow, without a Setup() call.
    engine::SceneObject* GetPooledObject(PoolType::DefaultType poolType);

    // Back under the pool's container and inactive; the object's own
    // ReturnToPool() is not called.
    void ReturnPooledObject(PoolType::ObjectType poolType, engine::SceneObject* object);
    void ReturnPooledObject(PoolType::DefaultType poolType, engine::SceneObject* object);

    // Plays the pool's first effect that is not playing (with its child
    // systems) at `position`; when every one plays, the pool grows by one.
    void PlayParticleSystemAtLocation(PoolType::EffectType poolParticleType, const engine::Vector3& position);

    // Returns every object of the pool that is active in the hierarchy; those
    // already inactive (or under an inactive parent) stay where they are.
    void ReturnAllPooledObjects(PoolType::ObjectType poolType);
    void ReturnAllPooledObjects(PoolType::DefaultType poolType);
    // Every default pool.
    void ReturnAllDefaultPooledObjects();
    // Every object pool not flagged ExcludeFromReturnAllObjects.
    void ReturnAllPooledObjects();
    // Stops the pool's effects with their children and clears their particles;
    // the effect objects stay active under their container.
    void ReturnAllPooledParticleSystems(PoolType::EffectType poolParticleType);
    void ReturnAllPooledParticleSystems();
    // Default pools, then object pools, then effect pools.
    void ReturnEverything();

    // The pool records, shared with PoolCollection (their run-time members
    // are filled at start-up); null for a type without a pool.
    PooledDefaultData* DefaultPool(PoolType::DefaultType poolType) const;
    PooledObjectData* ObjectPool(PoolType::ObjectType poolType) const;
    PooledEffectData* EffectPool(PoolType::EffectType poolType) const;

protected:
    void OnCreated() override;

private:
    engine::Transform* CreateContainer(const std::string& name);
    // Instantiates the template under the container as the pool's next object.
    engine::SceneObject* AddPooledObject(const engine::SceneObject& objectTemplate,
                                         engine::Transform& container,
                                         std::vector<engine::Ref<engine::SceneObject>>& list,
                                         const char* typeName);
    engine::ParticleSystem* AddPooledEffect(PooledEffectData& pool, const char* typeName);
    static engine::SceneObject* FirstAvailable(engine::Transform* container);
    static void ReturnActive(std::vector<engine::Ref<engine::SceneObject>>& list,
                             engine::Transform* container);

    static inline engine::Ref<PoolController> _instance;

    // The collection's maps, by reference: the same records, the same order.
    engine::OrderedMap<PoolType::DefaultType, PooledDefaultData*> _poolDefaultDictionary;
    engine::OrderedMap<PoolType::ObjectType, PooledObjectData*> _poolDictionary;
    engine::OrderedMap<PoolType::EffectType, PooledEffectData*> _poolParticleDictionary;
};

} // namespace game
