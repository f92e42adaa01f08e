/*
 * Plays one spawn pattern by bringing in each of its entities after its own delays, with a warning
 * indicator first where the record asks for one. Setup() makes one run per entity and OnFrame()
 * moves the unfinished runs forward by the frame's time, matching runs to records purely by
 * position. Advance() takes a run through indicator, spawn and indicator release. Random places,
 * kinds and destinations are drawn from weight lists that are refilled each frame.
 */
#include "PatternSpawnTimer.h"

#include "PatternAsset.h"
#include "SpawnController.h"
#include "SpawnIndicator.h"

#include "common/RandomExtension.h"
#include "flow/WorldController.h"
#include "services/PoolController.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::size_t kEntityKindCount = kEntityKinds.size();

// Pattern data is two-dimensional, so its points are placed at z = 0.
engine::Vector3 Flat(engine::Vector2 point) { return {point.x, point.y, 0.0f}; }

template <class T> bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Gives the number of runs a pattern needs: two places with 3 and 1 entities make 4.
std::size_t EntityCount(const PatternData& pattern) {
    std::size_t count = 0;
    for (const PatternSpawnPointData& place : pattern.SpawnPointDataList) {
        count += place.PatternEntityDataList.size();
    }
    return count;
}

// Room for the largest pattern the game has, so a big pattern coming late in
// a game finds it already there.
std::size_t MostEntitiesOfAnyPattern() {
    // Stays 0 when there is no pattern asset; Setup() then reserves for its own pattern alone.
    std::size_t most = 0;
    if (const PatternAsset* asset = SpawnController::CurrentPatternAsset()) {
        for (const auto& [type, pattern] : asset->PatternDictionary) {
            most = std::max(most, EntityCount(pattern));
        }
    }
    return most;
}

} // namespace

void PatternSpawnTimer::Describe(engine::TypeBuilder<PatternSpawnTimer>&) {}
ENGINE_DEFINE_TYPE(PatternSpawnTimer)

// Timers are made as their pool fills at load, and first play a pattern in
// the middle of a game: the weights get their room now.
PatternSpawnTimer::PatternSpawnTimer() {
    // Room, not a limit: with more than 64 spawn points the lists simply grow when they are
    // filled.
    constexpr std::size_t kSpawnPointRoom = 64;
    for (std::vector<float>* weights :
         {&_defaultSpawnPointProbabilityArray, &_spawnPointWeights, &_destinationWeights}) {
        weights->reserve(kSpawnPointRoom);
    }
    _defaultEntityTypeProbabilityArray.reserve(kEntityKindCount);
    _entityWeights.reserve(kEntityKindCount);
}

// Must run before the pattern can play, and restarts all progress when the timer is used again.
// Only the address of the pattern is kept, so the record has to stay in place and unchanged until
// the pattern is finished.
void PatternSpawnTimer::Setup(PatternType patternType, const PatternData& patternData) {
    _patternType = patternType;
    _pattern = &patternData;
    _runs.clear();
    _runs.reserve(std::max(EntityCount(patternData), MostEntitiesOfAnyPattern()));
    for (const PatternSpawnPointData& place : patternData.SpawnPointDataList) {
        for (const PatternEntityData& entity : place.PatternEntityDataList) {
            // Starting below zero holds the indicator back: with an EntityDelay of 1.5 the timer
            // starts at -1.5 and reaches 0, where the indicator appears, after 1.5 seconds.
            _runs.emplace_back().IndicatorTimer = -entity.EntityDelay;
        }
    }
    // Counts the runs not yet done; OnFrame() lowers it once for each run that finishes.
    _pending = _runs.size();
}

void PatternSpawnTimer::OnFirstFrame() { BuildDefaultWeights(); }

// Every spawn point and every entity kind starts with the same weight, 1. Without a spawner the
// point list is left empty, and OnFrame() builds it again once the sizes differ.
void PatternSpawnTimer::BuildDefaultWeights() {
    const SpawnController* spawner = SpawnController::Instance();
    const std::size_t points = spawner != nullptr ? static_cast<std::size_t>(spawner->SpawnPointCount()) : 0;
    _defaultSpawnPointProbabilityArray.assign(points, 1.0f);
    _defaultEntityTypeProbabilityArray.assign(kEntityKindCount, 1.0f);
}

void PatternSpawnTimer::OnFrame() {
    if (PatternSpawnFinished()) {
        return;
    }
    const SpawnController* spawner = SpawnController::Instance();
    if (spawner == nullptr) {
        return;
    }
    // The weights are matched to spawn points by index, so a changed number of points calls for a
    // new list.
    if (_defaultSpawnPointProbabilityArray.size() != static_cast<std::size_t>(spawner->SpawnPointCount()) ||
        _defaultEntityTypeProbabilityArray.empty()) {
        BuildDefaultWeights();
    }
    // Fresh copies each frame, because the draws set weights to zero. An exclusion or a drawn
    // entry thus affects the later draws of the same frame and is forgotten in the next, which
    // keeps entities arriving together apart.
    _spawnPointWeights = _defaultSpawnPointProbabilityArray;
    _destinationWeights = _defaultSpawnPointProbabilityArray;
    _entityWeights = _defaultEntityTypeProbabilityArray;

    const float seconds = engine::Time::DeltaTime();
    // Places and their entities in the pattern's order, as the runs were made.
    std::size_t index = 0;
    for (const PatternSpawnPointData& place : _pattern->SpawnPointDataList) {
        for (const PatternEntityData& entity : place.PatternEntityDataList) {
            // Stops rather than reading past the runs if the pattern lists more entities than
            // Setup() counted.
            if (index == _runs.size()) {
                return;
            }
            // The index moves on for finished runs too; skipping them without counting would pair
            // later entities with the wrong run.
            EntityRun& run = _runs[index++];
            if (!run.Done && Advance(place, entity, run, seconds)) {
                run.Done = true;
                --_pending;
            }
        }
    }
}

// Moves one entity forward by the given seconds and returns true once nothing is left to do for
// it. Without an indicator that is the moment it spawns; with one, the run goes on until the
// indicator has been released.
bool PatternSpawnTimer::Advance(const PatternSpawnPointData& place, const PatternEntityData& entity, EntityRun& run,
                                float seconds) {
    if (!run.SpawnedEntity) {
        if (entity.UseIndicator) {
            run.IndicatorTimer += seconds;
            if (run.IndicatorTimer >= 0.0f && !run.IndicatorShown) {
                run.IndicatorShown = true;
                // The place is settled here and kept. Asking again at the spawn could draw another
                // point or follow a moving player, and the entity would appear away from its
                // warning.
                run.IndicatorPosition = PlaceOf(place) + Flat(entity.EntityPosition);
                run.ActiveIndicatorObject = CreateIndicator(entity, run.IndicatorPosition);
            }
            // EntityDelayTimer stands still until this is over. With an EntityDelay of 1 and an
            // IndicatorDelay of 2, the indicator appears at about 1 second, this wait ends at
            // about 3 and the entity comes at about 4.
            if (run.IndicatorTimer < entity.IndicatorDelay) {
                return false;
            }
        }
        run.EntityDelayTimer += seconds;
        if (run.EntityDelayTimer < entity.EntityDelay) {
            return false;
        }
        // Without an indicator the place is worked out only now, so a player's position is the one
        // at the moment of spawning.
        const engine::Vector3 position =
            entity.UseIndicator ? run.IndicatorPosition : PlaceOf(place) + Flat(entity.EntityPosition);
        SpawnEntityOf(entity, position);
        run.SpawnedEntity = true;
        if (!entity.UseIndicator) {
            return true;
        }
        // The indicator may be gone by now, may never have been lent, or may lack the component;
        // the entity has been spawned in any case.
        if (engine::SceneObject* shown = run.ActiveIndicatorObject.Get()) {
            if (SpawnIndicator* indicator = shown->GetComponent<SpawnIndicator>()) {
                indicator->EntityArrived();
            }
        }
        // Counting starts at zero in the arrival frame, so an IndicatorDelayAfterSpawn of 0
        // releases the indicator in that same frame.
        run.TimeSinceSpawn = 0.0f;
    } else {
        run.TimeSinceSpawn += seconds;
    }
    // The indicator stays on after the entity came, counted from its arrival.
    if (run.TimeSinceSpawn < entity.IndicatorDelayAfterSpawn) {
        return false;
    }
    ReleaseIndicator(entity, run);
    return true;
}

// Turns a place record into a world position; the caller adds the entity's own offset. Needs a
// spawner, which OnFrame() has checked before any run advances. Each call may draw at random, so a
// result that is needed twice has to be kept.
engine::Vector3 PatternSpawnTimer::PlaceOf(const PatternSpawnPointData& place) {
    SpawnController* spawner = SpawnController::Instance();
    if (place.PatternSpawnPointType == PatternSpawnPointType::SpawnPointArea) {
        // An area position is returned as it is, without SpawnPointOffset.
        return place.ExcludeSpawnPointArea
                   ? spawner->GetSpawnPositionFromAreaWithExclusion(place.SpawnPointArea,
                                                                    place.ExcludingSpawnPointArea)
                   : spawner->GetSpawnPositionFromArea(place.SpawnPointArea);
    }
    engine::Vector3 position;
    switch (place.SpawnPointType) {
    case EditorSpawnPointType::Player:
        // With no player the position stays as constructed, and the offset is still added below.
        if (const engine::Transform* player = WorldController::Links().PlayerTransform()) {
            position = player->Position();
        }
        break;
    case EditorSpawnPointType::Transform:
        if (const engine::Transform* target = place.TargetTransform.Get()) {
            position = target->Position();
        }
        break;
    case EditorSpawnPointType::Position:
        position = Flat(place.DestinationPosition);
        break;
    case EditorSpawnPointType::AnySpawnPoint:
        position = spawner->GetSpawnPosition(GetRandomSpawnPointType(place.ExcludingSpawnPointList, _spawnPointWeights));
        break;
    default:
        // What remains are the numbered spawn points, which the spawner looks up itself.
        position = spawner->GetSpawnPosition(place.SpawnPointType);
        break;
    }
    return position + Flat(place.SpawnPointOffset);
}

// Settles the kind and the destination, then picks the matching spawner call. A player destination
// hands over the transform itself, whereas the other destinations hand over a position read at
// this moment.
void PatternSpawnTimer::SpawnEntityOf(const PatternEntityData& entity, const engine::Vector3& position) {
    SpawnController* spawner = SpawnController::Instance();
    const EditorEntityType type = entity.EntityType == EditorEntityType::Any
                                      ? GetRandomEntityType(entity.ExcludingEntityList, _entityWeights)
                                      : entity.EntityType;
    // The draw happens before UseDestination is looked at, so AnySpawnPoint uses up a destination
    // weight for this frame even when the entity is given no destination.
    const EditorSpawnPointType destination =
        entity.DestinationType == EditorSpawnPointType::AnySpawnPoint
            ? GetRandomDestinationType(entity.ExcludingDestinationList, _destinationWeights)
            : entity.DestinationType;
    if (!entity.UseDestination) {
        spawner->SpawnEntity(type, position);
        return;
    }
    switch (destination) {
    case EditorSpawnPointType::Player:
        spawner->SpawnEntityWithTransform(type, position, WorldController::Links().PlayerTransform());
        return;
    case EditorSpawnPointType::Position:
        spawner->SpawnEntityWithDestination(type, position, Flat(entity.DestinationPosition));
        return;
    case EditorSpawnPointType::Transform:
        if (const engine::Transform* target = entity.TargetTransform.Get()) {
            spawner->SpawnEntityWithDestination(type, position, target->Position());
            return;
        }
        break;
    default:
        // A drawn destination arrives here as a numbered spawn point and is resolved through its
        // transform.
        if (const engine::Transform* point = spawner->GetSpawnPointTransform(destination)) {
            spawner->SpawnEntityWithDestination(type, position, point->Position());
            return;
        }
        break;
    }
    // A destination that names nothing (the data checks refuse one) leaves
    // the entity its own target.
    spawner->SpawnEntity(type, position);
}

// ------------------------------------------------------------------ draws

EditorSpawnPointType PatternSpawnTimer::GetRandomSpawnPointType(
    const std::vector<EditorSpawnPointType>& excludingSpawnPointTypeArray,
    std::vector<float>& currentProbabilityArray) const {
    const SpawnController* spawner = SpawnController::Instance();
    const std::vector<SpawnPointData>& points = spawner->SpawnPoints();
    // Without spawn points, or with a list of another length, there is nothing to draw from by
    // index, so the first point is named instead.
    if (points.empty() || currentProbabilityArray.size() != points.size()) {
        return EditorSpawnPointType::SpawnPoint1;
    }
    // Weights belong to the entries, whatever their numbers.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With weights 1, 1, 1 and the second point excluded, the list becomes 1, 0, 1. If the
        // draw then gives index 2, the line after it leaves 1, 0, 0 for the rest of the frame.
        if (Contains(excludingSpawnPointTypeArray, SpawnController::EnumConverter(points[i].SpawnPointType()))) {
            currentProbabilityArray[i] = 0.0f;
        }
    }
    const auto drawn = static_cast<std::size_t>(RandomExtension::FitnessProportionateSelection(currentProbabilityArray));
    currentProbabilityArray[drawn] = 0.0f;
    return SpawnController::EnumConverter(points[drawn].SpawnPointType());
}

EditorSpawnPointType PatternSpawnTimer::GetRandomDestinationType(
    const std::vector<EditorSpawnPointType>& excludingDestinationTypeArray,
    std::vector<float>& currentProbabilityArray) const {
    // The same draw on a list of its own: a point taken as a spawn place can still be drawn as a
    // destination in the same frame.
    return GetRandomSpawnPointType(excludingDestinationTypeArray, currentProbabilityArray);
}

EditorEntityType PatternSpawnTimer::GetRandomEntityType(const std::vector<EditorEntityType>& excludingEntityTypeArray,
                                                        std::vector<float>& currentProbabilityArray) const {
    // A list that does not match the table of kinds cannot be indexed by it, so the first kind is
    // used.
    if (currentProbabilityArray.size() != kEntityKindCount) {
        return kEntityKinds.front().type;
    }
    for (std::size_t i = 0; i < kEntityKindCount; ++i) {
        if (Contains(excludingEntityTypeArray, kEntityKinds[i].type)) {
            currentProbabilityArray[i] = 0.0f;
        }
    }
    const auto drawn = static_cast<std::size_t>(RandomExtension::FitnessProportionateSelection(currentProbabilityArray));
    // Makes the next entity of this frame draw from the other kinds.
    currentProbabilityArray[drawn] = 0.0f;
    return kEntityKinds[drawn].type;
}

// ------------------------------------------------------------------ indicators

engine::SceneObject* PatternSpawnTimer::CreateIndicator(const PatternEntityData& patternEntityData,
                                                       const engine::Vector3& position) {
    PoolController* pools = PoolController::Instance();
    const SpawnController* spawner = SpawnController::Instance();
    engine::SceneObject* indicator =
        pools != nullptr ? pools->GetPooledObject(patternEntityData.IndicatorObjectType) : nullptr;
    // The run goes on without an indicator then; its delays are counted all the same.
    if (indicator == nullptr || spawner == nullptr) {
        return nullptr;
    }
    // Parent and position are set before activation, so whatever runs on activation finds the
    // indicator in its place.
    indicator->GetTransform().SetParent(spawner->SpawnedEntityContainer());
    indicator->GetTransform().SetPosition(position);
    indicator->SetActive(true);
    return indicator;
}

void PatternSpawnTimer::ReleaseIndicator(const PatternEntityData& entity, EntityRun& run) {
    engine::SceneObject* indicator = run.ActiveIndicatorObject.Get();
    // The run lets go of the indicator whatever happens next, so it cannot hand the same object
    // back twice.
    run.ActiveIndicatorObject.Reset();
    // One the state machine's clearing already put back may be lent again by now.
    if (indicator == nullptr || !indicator->ActiveSelf()) {
        return;
    }
    // An indicator that knows its own way back takes it; any other goes to the pool of the type it
    // was requested by.
    if (PooledObject* pooled = indicator->GetComponent<PooledObject>()) {
        pooled->ReturnToPool();
    } else if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(entity.IndicatorObjectType, indicator);
    }
}

} // namespace game
