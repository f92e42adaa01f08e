#pragma once
// Plays one spawned pattern's timeline: for each spawn place and each of its
// entities, the wait, the warning indicator, the entity itself and the
// indicator's stay after it. Lives in the default pool PatternSpawnTimer;
// the spawner takes one per pattern and returns it once every entity has
// appeared (PatternSpawnFinished).
//
// The timer reads its pattern where the pattern asset holds it (assets
// outlive every scene) and keeps only each entity's progress, so one pattern
// can play in several timers at once and taking a timer copies nothing.

#include "PatternData.h"
#include "services/SpawnEnums.h"

#include "services/PooledObject.h"

#include "engine/Vector.h"

#include <vector>

namespace game {

class PatternSpawnTimer : public PooledObject {
    ENGINE_TYPE(PatternSpawnTimer, PooledObject)
public:
    PatternSpawnTimer();

    // A default pool's object: the pool does nothing else with it.
    void Setup() override {}
    void ReturnToPool() override {}

    // Starts the pattern's timeline; `patternData` must outlive the run (a
    // pattern asset's record does). Every entity's indicator time starts its
    // own entity delay early, so the warning shows when the delay is over.
    void Setup(PatternType patternType, const PatternData& patternData);

    // No entity of the pattern is pending.
    bool PatternSpawnFinished() const { return _pending == 0; }
    PatternType Pattern() const { return _patternType; }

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

    // Shows the entity's warning from its indicator pool at the position;
    // null when the pool has none to lend.
    engine::SceneObject* CreateIndicator(const PatternEntityData& patternEntityData, const engine::Vector3& position);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    // Where one entity of the pattern stands in its timeline.
    struct EntityRun {
        float EntityDelayTimer = 0.0f;
        float IndicatorTimer = 0.0f;
        engine::Ref<engine::SceneObject> ActiveIndicatorObject;
        bool SpawnedEntity = false;
        // The indicator has been asked for (an exhausted pool is not asked again).
        bool IndicatorShown = false;
        // Spawned, and its indicator (if any) released.
        bool Done = false;
        // Where this entity's indicator stands (its place plus EntityPosition);
        // the entity appears there.
        engine::Vector3 IndicatorPosition;
        // Seconds since the entity appeared, for the indicator's stay after it.
        float TimeSinceSpawn = 0.0f;
    };

    void BuildDefaultWeights();
    // Moves the entity on by `seconds`; true once it is done with.
    bool Advance(const PatternSpawnPointData& place, const PatternEntityData& entity, EntityRun& run, float seconds);
    engine::Vector3 PlaceOf(const PatternSpawnPointData& place);
    void SpawnEntityOf(const PatternEntityData& entity, const engine::Vector3& position);
    void ReleaseIndicator(const PatternEntityData& entity, EntityRun& run);

    PatternType _patternType = PatternType::Pattern1;
    const PatternData* _pattern = nullptr;
    // One per entity of the pattern, its spawn places in order; the room is
    // kept from one pattern to the next.
    std::vector<EntityRun> _runs;
    std::size_t _pending = 0;
    // One weight per spawn point entry of the spawner, one per entity kind (Any aside).
    std::vector<float> _defaultSpawnPointProbabilityArray;
    std::vector<float> _defaultEntityTypeProbabilityArray;
    // This frame's working copies.
    std::vector<float> _spawnPointWeights;
    std::vector<float> _entityWeights;
    std::vector<float> _destinationWeights;
};

} // namespace game
