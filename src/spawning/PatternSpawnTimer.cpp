#include "PatternSpawnTimer.h"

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

engine::Vector3 Flat(engine::Vector2 point) { return {point.x, point.y, 0.0f}; }

template <class T> bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void PatternSpawnTimer::Describe(engine::TypeBuilder<PatternSpawnTimer>&) {}
ENGINE_DEFINE_TYPE(PatternSpawnTimer)

void PatternSpawnTimer::Setup(PatternType patternType, const PatternData& patternData) {
    _patternType = patternType;
    _pattern = patternData;
    for (PatternSpawnPointData& place : _pattern.SpawnPointDataList) {
        for (PatternEntityData& entity : place.PatternEntityDataList) {
            entity.IndicatorTimer -= entity.EntityDelay;
        }
    }
}

void PatternSpawnTimer::OnFirstFrame() { BuildDefaultWeights(); }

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
    if (_defaultSpawnPointProbabilityArray.size() != static_cast<std::size_t>(spawner->SpawnPointCount()) ||
        _defaultEntityTypeProbabilityArray.empty()) {
        BuildDefaultWeights();
    }
    _spawnPointWeights = _defaultSpawnPointProbabilityArray;
    _destinationWeights = _defaultSpawnPointProbabilityArray;
    _entityWeights = _defaultEntityTypeProbabilityArray;

    const float seconds = engine::Time::DeltaTime();
    std::vector<PatternSpawnPointData>& places = _pattern.SpawnPointDataList;
    for (PatternSpawnPointData& place : places) {
        std::erase_if(place.PatternEntityDataList,
                      [&](PatternEntityData& entity) { return Advance(place, entity, seconds); });
    }
    std::erase_if(places, [](const PatternSpawnPointData& place) { return place.PatternEntityDataList.empty(); });
}

bool PatternSpawnTimer::Advance(PatternSpawnPointData& place, PatternEntityData& entity, float seconds) {
    if (!entity.SpawnedEntity) {
        if (entity.UseIndicator) {
            entity.IndicatorTimer += seconds;
            if (entity.IndicatorTimer >= 0.0f && !entity.IndicatorShown) {
                entity.IndicatorShown = true;
                entity.IndicatorPosition = PlaceOf(place) + Flat(entity.EntityPosition);
                CreateIndicator(entity, entity.IndicatorPosition);
            }
            if (entity.IndicatorTimer < entity.IndicatorDelay) {
                return false;
            }
        }
        entity.EntityDelayTimer += seconds;
        if (entity.EntityDelayTimer < entity.EntityDelay) {
            return false;
        }
        const engine::Vector3 position =
            entity.UseIndicator ? entity.IndicatorPosition : PlaceOf(place) + Flat(entity.EntityPosition);
        SpawnEntityOf(entity, position);
        entity.SpawnedEntity = true;
        if (!entity.UseIndicator) {
            return true;
        }
        if (engine::SceneObject* shown = entity.ActiveIndicatorObject.Get()) {
            if (SpawnIndicator* indicator = shown->GetComponent<SpawnIndicator>()) {
                indicator->EntityArrived();
            }
        }
        entity.TimeSinceSpawn = 0.0f;
    } else {
        entity.TimeSinceSpawn += seconds;
    }
    // The indicator stays on after the entity came, counted from its arrival.
    if (entity.TimeSinceSpawn < entity.IndicatorDelayAfterSpawn) {
        return false;
    }
    ReleaseIndicator(entity);
    entity.IndicatorFinished = true;
    return true;
}

engine::Vector3 PatternSpawnTimer::PlaceOf(const PatternSpawnPointData& place) {
    SpawnController* spawner = SpawnController::Instance();
    if (place.PatternSpawnPointType == PatternSpawnPointType::SpawnPointArea) {
        return place.ExcludeSpawnPointArea
                   ? spawner->GetSpawnPositionFromAreaWithExclusion(place.SpawnPointArea,
                                                                    place.ExcludingSpawnPointArea)
                   : spawner->GetSpawnPositionFromArea(place.SpawnPointArea);
    }
    engine::Vector3 position;
    switch (place.SpawnPointType) {
    case EditorSpawnPointType::Player:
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
        position = spawner->GetSpawnPosition(place.SpawnPointType);
        break;
    }
    return position + Flat(place.SpawnPointOffset);
}

void PatternSpawnTimer::SpawnEntityOf(PatternEntityData& entity, const engine::Vector3& position) {
    SpawnController* spawner = SpawnController::Instance();
    const EditorEntityType type = entity.EntityType == EditorEntityType::Any
                                      ? GetRandomEntityType(entity.ExcludingEntityList, _entityWeights)
                                      : entity.EntityType;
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
    if (points.empty() || currentProbabilityArray.size() != points.size()) {
        return EditorSpawnPointType::SpawnPoint1;
    }
    // Weights belong to the entries, whatever their numbers.
    for (std::size_t i = 0; i < points.size(); ++i) {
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
    return GetRandomSpawnPointType(excludingDestinationTypeArray, currentProbabilityArray);
}

EditorEntityType PatternSpawnTimer::GetRandomEntityType(const std::vector<EditorEntityType>& excludingEntityTypeArray,
                                                        std::vector<float>& currentProbabilityArray) const {
    if (currentProbabilityArray.size() != kEntityKindCount) {
        return kEntityKinds.front().type;
    }
    for (std::size_t i = 0; i < kEntityKindCount; ++i) {
        if (Contains(excludingEntityTypeArray, kEntityKinds[i].type)) {
            currentProbabilityArray[i] = 0.0f;
        }
    }
    const auto drawn = static_cast<std::size_t>(RandomExtension::FitnessProportionateSelection(currentProbabilityArray));
    currentProbabilityArray[drawn] = 0.0f;
    return kEntityKinds[drawn].type;
}

// ------------------------------------------------------------------ indicators

void PatternSpawnTimer::CreateIndicator(PatternEntityData& patternEntityData, const engine::Vector3& position) {
    PoolController* pools = PoolController::Instance();
    const SpawnController* spawner = SpawnController::Instance();
    engine::SceneObject* indicator =
        pools != nullptr ? pools->GetPooledObject(patternEntityData.IndicatorObjectType) : nullptr;
    if (indicator == nullptr || spawner == nullptr) {
        return;
    }
    indicator->GetTransform().SetParent(spawner->SpawnedEntityContainer());
    indicator->GetTransform().SetPosition(position);
    indicator->SetActive(true);
    patternEntityData.ActiveIndicatorObject = indicator;
}

void PatternSpawnTimer::ReleaseIndicator(PatternEntityData& entity) {
    engine::SceneObject* indicator = entity.ActiveIndicatorObject.Get();
    entity.ActiveIndicatorObject.Reset();
    // One the state machine's clearing already put back may be lent again by now.
    if (indicator == nullptr || !indicator->ActiveSelf()) {
        return;
    }
    if (PooledObject* pooled = indicator->GetComponent<PooledObject>()) {
        pooled->ReturnToPool();
    } else if (PoolController* pools = PoolController::Instance()) {
        pools->ReturnPooledObject(entity.IndicatorObjectType, indicator);
    }
}

} // namespace game
