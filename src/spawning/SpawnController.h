#pragma once
// The arena's places for new arrivals and the hand that puts them there:
// numbered spawn points (a transform each, with a scatter radius), spawn areas
// (circles, rectangles, rectangular rings), and the pooled entities and
// weapons themselves, each parented to the spawned-entity container, placed,
// switched on and, when it runs a behaviour graph, handed its target.
//
// It also runs the pattern spawner: a countdown, a choice of the next pattern
// by the difficulty band (or level) of the score, and one pooled
// PatternSpawnTimer per spawned pattern that plays its timeline
// (PatternSpawner.cpp). Single instance, kept across scene loads; the two
// containers are made on the first frame.
//
// Files: SpawnController.cpp (life, entities, weapons), SpawnPositions.cpp
// (points and areas), PatternSpawner.cpp (patterns and difficulty).

#include "DifficultyData.h"
#include "PatternData.h"
#include "services/SpawnEnums.h"
#include "SpawnPointAreaData.h"
#include "SpawnPointData.h"

#include "services/EntityKinds.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class EntityAsset;
class PatternAsset;
class PatternSpawnTimer;

class SpawnController : public engine::Component {
    ENGINE_TYPE(SpawnController, engine::Component)
public:
    // The arena's kinds and their pools: services/EntityKinds.h; the spawner's
    // own enumerations: SpawnEnums.h.
    using EditorEntityType = game::EditorEntityType;
    using WeaponType = game::WeaponType;
    using SpawnPointType = game::SpawnPointType;
    using EditorSpawnPointType = game::EditorSpawnPointType;
    using SpawnPointAreaType = game::SpawnPointAreaType;
    using PatternType = game::PatternType;
    using PatternSpawnPointType = game::PatternSpawnPointType;
    using PatternDestinationPointType = game::PatternDestinationPointType;
    using DifficultyType = game::DifficultyType;
    using DifficultyLevelType = game::DifficultyLevelType;

    // Draws per area before a position that overlaps is taken anyway, and
    // area draws before a position inside the excluded area is taken anyway.
    static constexpr int kMaxAreaAttempts = 100;
    static constexpr int kMaxPatternDraws = 100;

    static SpawnController* Instance() { return _instance.Get(); }

    // ---------------------------------------------------------- positions

    // A point scattered around the spawn point (|offset| up to the radius drawn
    // from its range); the zero vector for the special places and for a
    // number without an entry.
    engine::Vector3 GetSpawnPosition(EditorSpawnPointType spawnPoint) const;
    // A position in one area of the type, drawn among the type's areas; with
    // AllowOverlap false, drawn again while a collider on the avoiding layers
    // is near, up to kMaxAreaAttempts times (then logged and taken anyway).
    // The zero vector for a type without areas.
    engine::Vector3 GetSpawnPositionFromArea(SpawnPointAreaType spawnPointAreaType) const;
    // As above, drawn again while the position lies inside the excluding area
    // type (kMaxPatternDraws times, then logged and taken anyway). A type
    // without areas excludes nothing.
    engine::Vector3 GetSpawnPositionFromAreaWithExclusion(SpawnPointAreaType spawnPointAreaType,
                                                          SpawnPointAreaType excludingSpawnPointAreaType) const;
    // Inside every area of the type (their intersection); false for a type
    // without areas.
    bool IsPositionInsideArea(SpawnPointAreaType spawnPointAreaType, const engine::Vector3& position) const;
    // The transform of the last entry with that number; null when there is none.
    engine::Transform* GetSpawnPointTransform(EditorSpawnPointType spawnPoint) const;
    void MoveSpawnPointPosition(SpawnPointType spawnPoint, const engine::Vector3& newPosition);
    static EditorSpawnPointType EnumConverter(SpawnPointType spawnPoint) { return ToEditorSpawnPoint(spawnPoint); }
    int SpawnPointCount() const { return static_cast<int>(_spawnPointDataList.size()); }

    // Adds a spawn point at the position: the lowest free number, a child
    // object "Spawnpoint (n)" and its entry (a designer's tool).
    void AddSpawnpoint(const engine::Vector2& spawnPointPosition);

    // What a debug drawing of the spawn places needs (read only).
    const std::vector<SpawnPointData>& SpawnPoints() const { return _spawnPointDataList; }
    const std::vector<SpawnPointAreaCircleData>& CircleAreas() const { return _spawnPointAreaCircleList; }
    const std::vector<SpawnPointAreaRectangleData>& RectangleAreas() const { return _spawnPointAreaRectangleList; }
    const std::vector<SpawnPointAreaBoundsData>& BoundsAreas() const { return _spawnPointAreaBoundsList; }
    bool UseCircle() const { return _useCircle; }
    bool UseRectangle() const { return _useRectangle; }
    bool UseBounds() const { return _useBounds; }

    // ---------------------------------------------------------- spawning

    // The pooled object of the kind, made ready by its Setup() but still
    // inactive in its pool; null for Any, and when the pool is exhausted.
    engine::SceneObject* GetEntityObject(EditorEntityType entityType);
    engine::SceneObject* GetWeaponObject(WeaponType weaponType);

    // Takes the entity from its pool, parents it to the container, places it
    // and switches it on; an entity that runs a behaviour graph gets the
    // target its data names. An exhausted pool spawns nothing, silently.
    // Each returns the entity, or null.
    engine::SceneObject* SpawnEntity(EditorEntityType entityType, const engine::Vector3& position);
    // The same, with the graph's target given: a transform to follow, or a point.
    engine::SceneObject* SpawnEntityWithTransform(EditorEntityType entityType, const engine::Vector3& position,
                                                  const engine::Transform* destinationTransform);
    engine::SceneObject* SpawnEntityWithDestination(EditorEntityType entityType, const engine::Vector3& position,
                                                    const engine::Vector3& destinationPosition);
    // The same for a weapon, which also lies at a random whole-degree angle
    // from -360 to 359 about z.
    void SpawnWeapon(WeaponType weaponType, const engine::Vector3& position);
    // A weapon for a bot's socket: tagged "Enemy Weapon", under `spawnContainer`.
    void SpawnWeaponFromSpawnBot(WeaponType weaponType, const engine::Vector3& position,
                                 engine::Transform* spawnContainer);

    // Every spawned entity and weapon lives under this while it is out of its pool.
    engine::Transform* SpawnedEntityContainer() const { return _spawnedEntityContainer.Get(); }
    engine::Transform* PatternSpawnTimerContainer() const { return _patternSpawnTimerContainer.Get(); }

    // The pool a kind maps to; Unassigned for Any.
    static PoolType::ObjectType DefaultPoolOf(EditorEntityType entityType);
    static PoolType::ObjectType DefaultPoolOf(WeaponType weaponType);

    // ---------------------------------------------------------- patterns

    // Spawns the queued pattern once the countdown has run out.
    void SpawnPattern();
    // The next pattern for the difficulty of the score: the band's patterns,
    // those the current pattern allows next, less the most recent ones, drawn
    // by their weights. Pattern1 (with the reason logged) when none is left.
    PatternType GetRandomPatternType(const PatternAsset& patternAsset);
    // The difficulty's extra wait between patterns; 0 without a band.
    float GetGlobalPatternSpawnDelay() const;
    // At the start of a game: the designer's starting score (Score mode).
    // Level mode keeps its starting level apart from the score.
    void SetManualScore();
    // For testing: repeats pattern `patternNumber` (1 … 50) every base period
    // while automatic spawning is off.
    void SpawnPattern(int patternNumber);
    void StopSpawningPattern();

    bool CanSpawnPattern() const { return _patternSpawnTimer <= 0.0f; }
    float BasePatternSpawnRate() const { return _basePatternSpawnRate; }
    int NumberOfPatternNotToOverlap() const { return _numberOfPatternNotToOverlap; }
    int PatternHistoryMaxCount() const { return _patternHistoryMaxCount; }
    float PatternSpawnCountdown() const { return _patternSpawnTimer; }
    PatternType CurrentPattern() const { return _currentPattern; }
    PatternType PreviousPattern() const { return _previousPattern; }
    PatternType NextPattern() const { return _nextPattern; }
    const std::vector<PatternType>& PatternHistoryList() const { return _patternHistoryList; }
    const std::vector<PatternType>& ActivePatternHistoryList() const { return _activePatternHistoryList; }
    DifficultyType CurrentDifficultyType() const { return _difficultyType; }
    const std::vector<ScoreDifficultyData>& ScoreDifficultyDataList() const { return _scoreDifficultyDataList; }
    const std::vector<LevelDifficultyData>& LevelDifficultyDataList() const { return _levelDifficultyDataList; }
    // The index of the band or level entry in force for the score (the
    // level's starting offset included); none when the mode's list is empty.
    std::optional<std::size_t> CurrentDifficultyIndex() const;
    // How many times each pattern has been spawned since start-up (the
    // manual routine included), by pattern number less one.
    const std::array<std::int32_t, kPatternTypeCount>& PatternSpawnCounts() const { return _patternSpawnCounts; }
    // The timers still playing their patterns.
    const std::vector<engine::Ref<game::PatternSpawnTimer>>& PatternSpawnTimers() const {
        return _patternSpawnTimerList;
    }

    // AssetController::Instance()'s assets, or null.
    static const PatternAsset* CurrentPatternAsset();
    static const EntityAsset* CurrentEntityAsset();

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    PoolType::ObjectType PoolOf(EditorEntityType entityType) const;
    PoolType::ObjectType PoolOf(WeaponType weaponType) const;
    engine::SceneObject* TakeAndPlace(EditorEntityType entityType, const engine::Vector3& position);
    void Place(engine::SceneObject& object, const engine::Vector3& position, engine::Transform* parent);

    // One area draw; `overlapped` tells whether every attempt was turned away.
    engine::Vector3 DrawFromArea(SpawnPointAreaType spawnPointAreaType, bool& overlapped) const;
    static void LogOverlapFailure(SpawnPointAreaType spawnPointAreaType);

    const ScoreDifficultyData* CurrentScoreDifficulty() const;
    const LevelDifficultyData* CurrentLevelDifficulty() const;
    // Takes a timer from its pool and starts it on its own copy of the pattern.
    void StartPatternTimer(PatternType pattern, const PatternData& patternData);
    void RecordActivePattern(PatternType pattern);
    void ReleaseTimers();
    engine::Routine ManualPatternRoutine(PatternType pattern);

    static inline engine::Ref<SpawnController> _instance;

    // Spawn points and areas.
    std::vector<SpawnPointData> _spawnPointDataList;
    bool _useSpawnPointArea = false;
    bool _useCircle = false;
    std::vector<SpawnPointAreaCircleData> _spawnPointAreaCircleList;
    bool _useRectangle = false;
    std::vector<SpawnPointAreaRectangleData> _spawnPointAreaRectangleList;
    bool _useBounds = false;
    std::vector<SpawnPointAreaBoundsData> _spawnPointAreaBoundsList;

    // Patterns and difficulty.
    float _basePatternSpawnRate = 1.0f;
    float _patternSpawnTimer = 0.0f;
    std::int32_t _numberOfPatternNotToOverlap = 1;
    bool _allowPatternSpawnWhenGameNotPlaying = false;
    PatternType _currentPattern = PatternType::Pattern1;
    PatternType _previousPattern = PatternType::Pattern1;
    PatternType _nextPattern = PatternType::Pattern1;
    std::int32_t _patternHistoryMaxCount = 20;
    std::vector<PatternType> _patternHistoryList;
    DifficultyType _difficultyType = DifficultyType::Score;
    std::int32_t _currentScore = 0;
    std::int32_t _currentLevel = 0;
    std::vector<ScoreDifficultyData> _scoreDifficultyDataList;
    std::vector<LevelDifficultyData> _levelDifficultyDataList;

    // Run time.
    engine::Ref<engine::Transform> _spawnedEntityContainer;
    engine::Ref<engine::Transform> _patternSpawnTimerContainer;
    std::vector<engine::Ref<game::PatternSpawnTimer>> _patternSpawnTimerList;
    const PatternData* _currentPatternData = nullptr;
    const PatternData* _previousPatternData = nullptr;
    const PatternData* _nextPatternData = nullptr;
    bool _isFirstPatternSpawn = true;
    // Only its last _numberOfPatternNotToOverlap entries are ever read, so it
    // keeps no more than that (and at least the history's length).
    std::vector<PatternType> _activePatternHistoryList;
    std::array<std::int32_t, kPatternTypeCount> _patternSpawnCounts{};
    // Scratch lists of the pattern draw, kept so a steady game draws without allocating.
    std::vector<PatternType> _candidates;
    std::vector<float> _candidateWeights;
    std::string _removedLine; // the log line of a dropped candidate, built in kept room
    // The spawn data was refused at start: patterns stay off.
    bool _patternsRefused = false;
    engine::RoutineHandle _manualPatternRoutine;
};

} // namespace game
