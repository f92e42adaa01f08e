#pragma once
// The records of one spawn pattern: the pattern (its weight, what may follow
// it, the extra wait before it), its spawn places (a spawn point, the player,
// a transform, a position or a spawn area) and, per place, the entities that
// appear there (kind, delay, offset, warning indicator, destination).
//
// The records are read-only once loaded: a pattern spawn timer reads its
// pattern in place and keeps each entity's progress itself.

#include "services/SpawnEnums.h"

#include "services/EntityKinds.h"
#include "services/PoolType.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct PatternEntityData {
    // Any: drawn among the kinds not in ExcludingEntityList.
    game::EditorEntityType EntityType = game::EditorEntityType::Any;
    std::vector<game::EditorEntityType> ExcludingEntityList;
    bool HideEntityDelay = false;
    float EntityDelay = 0.0f;
    bool HideEntityPosition = false;
    // Added to the spawn place.
    engine::Vector2 EntityPosition{0.0f, 0.0f};
    bool HideEntityDestination = false;
    bool UseDestination = false;
    EditorSpawnPointType DestinationType = EditorSpawnPointType::Player;
    // Scene objects cannot be named from an asset, so this stays empty in
    // pattern files; the data checks refuse a Transform destination.
    engine::Ref<engine::Transform> TargetTransform;
    std::vector<EditorSpawnPointType> ExcludingDestinationList;
    engine::Vector2 DestinationPosition{0.0f, 0.0f};
    bool UseIndicator = false;
    float IndicatorDelay = 0.0f;
    float IndicatorDelayAfterSpawn = 0.0f;
    PoolType::ObjectType IndicatorObjectType = PoolType::ObjectType::Unassigned;

    static void Describe(engine::FieldListBuilder<PatternEntityData>& fields);
};

struct PatternSpawnPointData {
    game::PatternSpawnPointType PatternSpawnPointType = game::PatternSpawnPointType::SpawnPoint;
    EditorSpawnPointType SpawnPointType = EditorSpawnPointType::Player;
    // Empty in pattern files, as PatternEntityData::TargetTransform.
    engine::Ref<engine::Transform> TargetTransform;
    engine::Vector2 DestinationPosition{0.0f, 0.0f};
    // Spawn points that AnySpawnPoint must not choose; an absent list
    // excludes nothing.
    std::vector<EditorSpawnPointType> ExcludingSpawnPointList;
    bool HideSpawnPointOffset = false;
    engine::Vector2 SpawnPointOffset{0.0f, 0.0f};
    SpawnPointAreaType SpawnPointArea = SpawnPointAreaType::Circle;
    bool ExcludeSpawnPointArea = false;
    SpawnPointAreaType ExcludingSpawnPointArea = SpawnPointAreaType::Circle;
    std::vector<PatternEntityData> PatternEntityDataList;

    static void Describe(engine::FieldListBuilder<PatternSpawnPointData>& fields);
};

struct PatternData {
    bool HideGlobalTimerDelay = true;
    // Added to the wait before this pattern comes.
    float GlobalSpawnBufferDelay = 0.0f;
    bool HidePatternCompatibility = true;
    bool PatternCompatibilityEnabled = false;
    // The patterns that may follow this one while compatibility is enabled.
    std::vector<PatternType> PatternCompatibilityList;
    bool HidePatternProbability = true;
    float PatternProbabilityValue = 1.0f;
    std::vector<PatternSpawnPointData> SpawnPointDataList;

    static void Describe(engine::FieldListBuilder<PatternData>& fields);
};

} // namespace game
