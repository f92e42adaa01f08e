/*
 * Prepares the spawner and puts entities and weapons into the scene. On creation it checks the
 * spawn data, switches patterns off if anything is wrong, and makes room in the lists that the
 * pattern code fills during play; on the first frame it creates the containers that spawned
 * objects and timers are parented to. A spawn request then runs from a type to its pool, from the
 * pool to an object, and through Place into the scene, after which an entity's behaviour is given
 * its target. A null object means nothing was spawned, and callers have to expect it.
 */
#include "SpawnController.h"

#include "PatternAsset.h"
#include "PatternSpawnTimer.h"
#include "SpawnDataChecks.h"

#include "behaviour/BehaviourGraphChecks.h"
#include "behaviour/EntityBehaviour.h"
#include "common/SingleInstance.h"
#include "diagnostics/Debug.h"
#include "flow/AssetController.h"
#include "flow/WorldController.h"
#include "services/EntityAsset.h"
#include "services/PoolController.h"

#include "engine/Engine.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Reflect.h"
#include "engine/SceneObject.h"

namespace game {

// The names are plain strings that the compiler does not compare with the members, so a renamed
// member needs a look here as well. SpawnPattern is overloaded, and the cast selects the version
// that takes a pattern number.
void SpawnController::Describe(engine::TypeBuilder<SpawnController>& type) {
    type.Field("_spawnPointDataList", &SpawnController::_spawnPointDataList)
        .Field("_useSpawnPointArea", &SpawnController::_useSpawnPointArea)
        .Field("_useCircle", &SpawnController::_useCircle)
        .Field("_spawnPointAreaCircleList", &SpawnController::_spawnPointAreaCircleList)
        .Field("_useRectangle", &SpawnController::_useRectangle)
        .Field("_spawnPointAreaRectangleList", &SpawnController::_spawnPointAreaRectangleList)
        .Field("_useBounds", &SpawnController::_useBounds)
        .Field("_spawnPointAreaBoundsList", &SpawnController::_spawnPointAreaBoundsList)
        .Field("_basePatternSpawnRate", &SpawnController::_basePatternSpawnRate)
        .Field("_patternSpawnTimer", &SpawnController::_patternSpawnTimer)
        .Field("_numberOfPatternNotToOverlap", &SpawnController::_numberOfPatternNotToOverlap)
        .Field("_allowPatternSpawnWhenGameNotPlaying", &SpawnController::_allowPatternSpawnWhenGameNotPlaying)
        .Field("_patternHistoryMaxCount", &SpawnController::_patternHistoryMaxCount)
        .Field("_difficultyType", &SpawnController::_difficultyType)
        .Field("_currentScore", &SpawnController::_currentScore)
        .Field("_currentLevel", &SpawnController::_currentLevel)
        .Field("_scoreDifficultyDataList", &SpawnController::_scoreDifficultyDataList)
        .Field("_levelDifficultyDataList", &SpawnController::_levelDifficultyDataList)
        .Operation("SpawnPattern", static_cast<void (SpawnController::*)(int)>(&SpawnController::SpawnPattern))
        .Operation("StopSpawningPattern", &SpawnController::StopSpawningPattern)
        .Operation("SetManualScore", &SpawnController::SetManualScore);
}
ENGINE_DEFINE_TYPE(SpawnController)

void SpawnController::OnCreated() {
    // A further spawner skips the checks and the reserving below. Its OnFirstFrame and OnFrame
    // also return early as long as _instance refers to another object.
    if (const SpawnController* current = _instance.Get();
        current != nullptr && current != this && !current->IsDestroyed()) {
        ClaimSingleInstance(_instance, *this);
        return;
    }
    // Faults in the spawn data stop the game here, before anything spawns,
    // instead of repeating in the log at every pattern.
    DataProblems problems = CheckSpawnController(*this, CurrentPatternAsset(), CurrentEntityAsset());
    const AssetController* assets = AssetController::Instance();
    // CurrentPatternAsset returns null both for an empty field and for an asset of another type.
    // Testing the field itself tells the two apart, so that only the wrong type is reported here.
    if (assets != nullptr && assets->PatternAsset && CurrentPatternAsset() == nullptr) {
        problems.push_back({"", assets->Object().Path(), "PatternAsset",
                            assets->PatternAsset.Path() + " is a " + assets->PatternAsset->Type().Name() +
                                ", not a PatternAsset"});
    }
    // The entities' behaviours, as their pools hold them.
    if (const PoolController* pools = PoolController::Instance()) {
        // PoolOf is the same lookup that spawning uses, so the behaviours examined belong to the
        // objects that will really be taken. A kind without a pool or a template is passed over
        // here.
        for (const EntityKind& kind : kEntityKinds) {
            const PooledObjectData* pool = pools->ObjectPool(PoolOf(kind.type));
            if (const engine::SceneObject* original = pool != nullptr ? pool->ObjectTemplate.Get() : nullptr) {
                const DataProblems found = CheckEntityBehaviours(*original, "resources/PoolCollection.json");
                problems.insert(problems.end(), found.begin(), found.end());
            }
        }
    }
    // Problems from all the checks are collected first, so one start lists them together. OnFrame
    // reads the flag and returns before its countdown.
    if (!problems.empty()) {
        for (const DataProblem& problem : problems) {
            Debug::LogError(problem.Text());
        }
        _patternsRefused = true;
        engine::Engine::Fail("SpawnController: the spawn data has " + std::to_string(problems.size()) +
                             " problem(s); patterns stay off");
    }
    ClaimSingleInstance(_instance, *this);
    // The pattern lists fill up over the first minutes of play: their room is
    // made now, at the scene's load.
    const auto most = [](std::int32_t count) { return static_cast<std::size_t>(std::max(count, 1)) + 1; };
    // The helper raises a count to at least 1 and adds one spare place: 5 reserves 6, and 0
    // reserves 2. Both lists drop old entries before they take a new one, so with these counts
    // unchanged they stay within that room.
    _patternHistoryList.reserve(most(_patternHistoryMaxCount));
    _activePatternHistoryList.reserve(most(std::max(_numberOfPatternNotToOverlap, _patternHistoryMaxCount)));
    // Enough for a difficulty that names each pattern once; a longer list with repeats would make
    // these vectors grow during play.
    _candidates.reserve(kPatternTypeCount);
    _candidateWeights.reserve(kPatternTypeCount);
}

// Both containers are children of the spawner. One takes the entities, and the weapons spawned
// without a container of their own; the other takes the pattern timers.
void SpawnController::OnFirstFrame() {
    if (_instance.Get() != this) {
        return;
    }
    engine::SceneObject* entities = engine::SceneObject::Create("Spawned Entity Container", &GetTransform());
    _spawnedEntityContainer = &entities->GetTransform();
    engine::SceneObject* timers = engine::SceneObject::Create("Pattern Spawn Timer Container", &GetTransform());
    _patternSpawnTimerContainer = &timers->GetTransform();
}

// Looked up on each call rather than stored, so callers must check for null every time. Null
// stands for a missing controller, an empty field or an asset of another type.
const PatternAsset* SpawnController::CurrentPatternAsset() {
    const AssetController* assets = AssetController::Instance();
    if (assets == nullptr || !assets->PatternAsset) {
        return nullptr;
    }
    // The asset controller sits below the spawner and holds the pattern file
    // as a plain asset; anything else in that field is refused by the checks.
    return dynamic_cast<const PatternAsset*>(assets->PatternAsset.Get());
}

// Null here is not an error for PoolOf, which then uses the built-in tables.
const EntityAsset* SpawnController::CurrentEntityAsset() {
    const AssetController* assets = AssetController::Instance();
    return assets != nullptr ? assets->EntityAsset.Get() : nullptr;
}

// ------------------------------------------------------------------ pools

PoolType::ObjectType SpawnController::DefaultPoolOf(EditorEntityType entityType) {
    // The fallback for when there is no entity asset. A type that the table does not list gives
    // Unassigned, which later ends in a null object.
    const EntityKind* kind = FindEntityKind(entityType);
    return kind != nullptr ? kind->pool : PoolType::ObjectType::Unassigned;
}

PoolType::ObjectType SpawnController::DefaultPoolOf(WeaponType weaponType) {
    const WeaponKind* kind = FindWeaponKind(weaponType);
    return kind != nullptr ? kind->pool : PoolType::ObjectType::Unassigned;
}

// Once an entity asset exists, it alone decides: a type missing from its dictionary is Unassigned
// and does not fall back to the default pool. Any gives Unassigned as well, so a caller has to
// settle on a real type before asking for an object.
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

// Follows the same rules as the entity version, but reads the weapon dictionary of the same asset.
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

// Returns the object as the pool lends it, without a parent or position set here; TakeAndPlace
// does that. An unassigned type is stopped before the pool is asked.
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

// ------------------------------------------------------------------ spawning

void SpawnController::Place(engine::SceneObject& object, const engine::Vector3& position,
                            engine::Transform* parent) {
    // Activation comes last, so that anything reacting to it finds the object already under its
    // new parent and at its new position.
    engine::Transform& transform = object.GetTransform();
    transform.SetParent(parent);
    transform.SetPosition(position);
    object.SetActive(true);
}

// The step shared by the entity spawns. The object is already active when it is returned, so the
// callers' Setup on its behaviour runs after activation, not before.
engine::SceneObject* SpawnController::TakeAndPlace(EditorEntityType entityType, const engine::Vector3& position) {
    engine::SceneObject* object = GetEntityObject(entityType);
    if (object != nullptr) {
        Place(*object, position, _spawnedEntityContainer.Get());
    }
    return object;
}

// Takes the target from the entity's own behaviour data. An object without a behaviour, or whose
// behaviour has no data, is still placed and returned, only without Setup, so a non-null result
// does not prove that a target was set.
engine::SceneObject* SpawnController::SpawnEntity(EditorEntityType entityType, const engine::Vector3& position) {
    engine::SceneObject* object = TakeAndPlace(entityType, position);
    if (object == nullptr) {
        return nullptr;
    }
    EntityBehaviour* behaviour = object->GetComponent<EntityBehaviour>();
    const EntityBehaviourData* data = behaviour != nullptr ? behaviour->Data() : nullptr;
    if (data == nullptr) {
        return object;
    }
    // The first two cases hand over a transform, the last two a position that is worked out once,
    // at this moment.
    switch (data->TargetPositionType) {
    case EntityBehaviourData::TargetTransformType::Player:
        behaviour->Setup(entityType, WorldController::Links().PlayerTransform());
        break;
    case EntityBehaviourData::TargetTransformType::Transform:
        behaviour->Setup(entityType, data->TargetTransform.Get());
        break;
    case EntityBehaviourData::TargetTransformType::SpawnPoint:
        // The spawn point is resolved now, and the behaviour receives the resulting position
        // instead of the point's type.
        behaviour->Setup(entityType, GetSpawnPosition(ToEditorSpawnPoint(data->SpawnPointType)));
        break;
    case EntityBehaviourData::TargetTransformType::Position:
        // The target is given in two dimensions and z is set to 0, so (3, -2) becomes (3, -2, 0).
        behaviour->Setup(entityType, engine::Vector3(data->TargetPosition.x, data->TargetPosition.y, 0.0f));
        break;
    }
    return object;
}

// The caller's destination replaces the target kind in the behaviour data, which is not consulted.
// Setup therefore runs even for a behaviour without data, unlike in SpawnEntity.
engine::SceneObject* SpawnController::SpawnEntityWithTransform(EditorEntityType entityType,
                                                               const engine::Vector3& position,
                                                               const engine::Transform* destinationTransform) {
    engine::SceneObject* object = TakeAndPlace(entityType, position);
    if (object == nullptr) {
        return nullptr;
    }
    if (EntityBehaviour* behaviour = object->GetComponent<EntityBehaviour>()) {
        behaviour->Setup(entityType, destinationTransform);
    }
    return object;
}

// Works like SpawnEntityWithTransform, but the behaviour gets a position instead of a transform.
engine::SceneObject* SpawnController::SpawnEntityWithDestination(EditorEntityType entityType,
                                                                 const engine::Vector3& position,
                                                                 const engine::Vector3& destinationPosition) {
    engine::SceneObject* object = TakeAndPlace(entityType, position);
    if (object == nullptr) {
        return nullptr;
    }
    if (EntityBehaviour* behaviour = object->GetComponent<EntityBehaviour>()) {
        behaviour->Setup(entityType, destinationPosition);
    }
    return object;
}

// The null container sends the weapon to the shared entity container.
void SpawnController::SpawnWeapon(WeaponType weaponType, const engine::Vector3& position) {
    SpawnWeaponFromSpawnBot(weaponType, position, nullptr);
}

// Nothing is returned, so a caller cannot tell when no weapon could be lent. The container is
// optional, and its presence also decides whether the tag is set.
void SpawnController::SpawnWeaponFromSpawnBot(WeaponType weaponType, const engine::Vector3& position,
                                              engine::Transform* spawnContainer) {
    engine::SceneObject* object = GetWeaponObject(weaponType);
    if (object == nullptr) {
        return;
    }
    // Set outright rather than turned from where it is: a weapon the state
    // machine's clearing put back keeps its last swing angle.
    const int degrees = engine::Random::Range(-360, 360);
    // Only the angle around z varies. Negative and positive degrees overlap, since -90 and 270
    // give the same facing. The turn happens before Place, so the weapon is not active at its old
    // angle first.
    object->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, static_cast<float>(degrees)));
    if (spawnContainer != nullptr) {
        object->SetTag("Enemy Weapon");
        Place(*object, position, spawnContainer);
    } else {
        Place(*object, position, _spawnedEntityContainer.Get());
    }
}

} // namespace game
