/*
 * Ties the three nested pattern records to the keys of the pattern files. A pattern holds a list
 * of places and each place a list of entities, so the loaded data forms a tree. PatternSpawnTimer
 * walks that tree in list order and keeps one run per entity, which makes the order of both lists
 * part of the data's meaning.
 */
#include "PatternData.h"

#include "engine/Reflect.h"

namespace game {

// EntityDelay, EntityPosition and UseDestination are what PatternSpawnTimer acts on; it does not
// consult the Hide switches beside them. DestinationPosition matters only when UseDestination is
// set and DestinationType is Position, and ExcludingDestinationList only when the type is
// AnySpawnPoint.
void PatternEntityData::Describe(engine::FieldListBuilder<PatternEntityData>& fields) {
    fields.Field("EntityType", &PatternEntityData::EntityType)
        .Field("ExcludingEntityList", &PatternEntityData::ExcludingEntityList)
        .Field("HideEntityDelay", &PatternEntityData::HideEntityDelay)
        .Field("EntityDelay", &PatternEntityData::EntityDelay)
        .Field("HideEntityPosition", &PatternEntityData::HideEntityPosition)
        .Field("EntityPosition", &PatternEntityData::EntityPosition)
        .Field("HideEntityDestination", &PatternEntityData::HideEntityDestination)
        .Field("UseDestination", &PatternEntityData::UseDestination)
        .Field("DestinationType", &PatternEntityData::DestinationType)
        .Field("TargetTransform", &PatternEntityData::TargetTransform)
        .Field("ExcludingDestinationList", &PatternEntityData::ExcludingDestinationList)
        .Field("DestinationPosition", &PatternEntityData::DestinationPosition)
        .Field("UseIndicator", &PatternEntityData::UseIndicator)
        .Field("IndicatorDelay", &PatternEntityData::IndicatorDelay)
        .Field("IndicatorDelayAfterSpawn", &PatternEntityData::IndicatorDelayAfterSpawn)
        .Field("IndicatorObjectType", &PatternEntityData::IndicatorObjectType);
}

// PatternSpawnPointType decides which of the other fields count. For SpawnPointArea the timer
// reads the area fields and leaves SpawnPointOffset out; for SpawnPoint it reads SpawnPointType
// and adds the offset.
void PatternSpawnPointData::Describe(engine::FieldListBuilder<PatternSpawnPointData>& fields) {
    fields.Field("PatternSpawnPointType", &PatternSpawnPointData::PatternSpawnPointType)
        .Field("SpawnPointType", &PatternSpawnPointData::SpawnPointType)
        .Field("TargetTransform", &PatternSpawnPointData::TargetTransform)
        .Field("DestinationPosition", &PatternSpawnPointData::DestinationPosition)
        .Field("ExcludingSpawnPointList", &PatternSpawnPointData::ExcludingSpawnPointList)
        .Field("HideSpawnPointOffset", &PatternSpawnPointData::HideSpawnPointOffset)
        .Field("SpawnPointOffset", &PatternSpawnPointData::SpawnPointOffset)
        .Field("SpawnPointArea", &PatternSpawnPointData::SpawnPointArea)
        .Field("ExcludeSpawnPointArea", &PatternSpawnPointData::ExcludeSpawnPointArea)
        .Field("ExcludingSpawnPointArea", &PatternSpawnPointData::ExcludingSpawnPointArea)
        .Field("PatternEntityDataList", &PatternSpawnPointData::PatternEntityDataList);
}

// The timer itself needs only SpawnPointDataList from this record; the delay, compatibility and
// probability fields play no part in how a started pattern runs.
void PatternData::Describe(engine::FieldListBuilder<PatternData>& fields) {
    fields.Field("HideGlobalTimerDelay", &PatternData::HideGlobalTimerDelay)
        .Field("GlobalSpawnBufferDelay", &PatternData::GlobalSpawnBufferDelay)
        .Field("HidePatternCompatibility", &PatternData::HidePatternCompatibility)
        .Field("PatternCompatibilityEnabled", &PatternData::PatternCompatibilityEnabled)
        .Field("PatternCompatibilityList", &PatternData::PatternCompatibilityList)
        .Field("HidePatternProbability", &PatternData::HidePatternProbability)
        .Field("PatternProbabilityValue", &PatternData::PatternProbabilityValue)
        .Field("SpawnPointDataList", &PatternData::SpawnPointDataList);
}

} // namespace game
