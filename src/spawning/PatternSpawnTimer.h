#pragma once
// Plays one spawned pattern's timeline: for each spawn place and each of its
// entities, the wait, the warning indicator, the entity itself and the
// indicator's stay after it. Lives in the default pool PatternSpawnTimer;
// the spawner takes one per pattern and returns it once every entity has
// appeared (PatternSpawnFinished).
//
// The timer works on its own copy of the pattern, so one pattern can play in
// several timers at once, and each entity keeps its own indicator place.

#include "PatternData.h"
#include "services/SpawnEnums.h"

#include "services/PooledObject.h"

#include "engine/Vector.h"

#include <vector>

namespace game {

class PatternSpawnTimer : public PooledObject {
    ENGINE_TYPE(PatternSpawnTimer, PooledObject)
public:
    // A default pool's object: the pool does nothing else with it.
    void Setup() override {}
    void ReturnToPool() override {}

    // Starts on a copy of the pattern; every entity's indicator time starts
    // its own entity delay early, so the warning shows when the delay is over.
    void Setup(PatternType patternType, const PatternData& patternData);

    // No spawn place is pending.
    bool PatternSpawnFinished() const { return _pattern.SpawnPointDataList.empty(); }
    PatternType Pattern() const { return _patternType; }
    // The spawn places still pending, with their entities still to come.
    const std::vector<PatternSpawnPointData>& PendingSpawnPlaces() const { return _pattern.SpawnPointDataList; }

    // Draws with the weights in `currentProbabilityArray`, after setting the
    // excluded values' weights to 0; the drawn value's weight becomes 0 too,
    // so draws of one frame do not repeat until every value has been used.
    EditorSpawnPointType GetRandomSpawnPointType(const std::vector<EditorSpawnPointType>& excludingSpawnPointTypeArray,
                                                 std::vector<float>& currentProbabilityArray) const;
    EditorEntityType GetRandomEntityType(const std::vector<EditorEntityType>& excludingEntityTypeArray,
                                         std::vector<float>& currentProbabilityArray) const;
    EditorSpawnPointType GetRandomDestinationType(
        const std::vector<EditorSpawnPointType>& excludingDestinationTypeArray,
        std::vector<float>& currentProbabilityArray) const;

    // Shows the entity's warning from its indicator pool at the position.
    void CreateIndicator(PatternEntityData& patternEntityData, const engine::Vector3& position);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void BuildDefaultWeights();
    // Moves the entity on by `seconds`; true once it is done with.
    bool Advance(PatternSpawnPointData& place, PatternEntityData& entity, float seconds);
    engine::Vector3 PlaceOf(const PatternSpawnPointData& place);
    void SpawnEntityOf(PatternEntityData& entity, const engine::Vector3& position);
    void ReleaseIndicator(PatternEntityData& entity);

    PatternType _patternType = PatternType::Pattern1;
    // The copy this timer plays; its spawn place list is the pending list.
    PatternData _pattern;
    // One weight per spawn point entry of the spawner, one per entity kind (Any aside).
    std::vector<float> _defaultSpawnPointProbabilityArray;
    std::vector<float> _defaultEntityTypeProbabilityArray;
    // This frame's working copies.
    std::vector<float> _spawnPointWeights;
    std::vector<float> _entityWeights;
    std::vector<float> _destinationWeights;
};

} // namespace game
