#pragma once
// The keys of the three pool families. Default pools hold plain utility
// objects, object pools hold arena entities that carry a PooledObject, effect
// pools hold particle effects. The enumerator names also name the pools'
// containers and objects in the scene hierarchy.

#include <cstdint>

namespace game::PoolType {

// Each pool is filled at start-up, so a designer's typo of a few extra digits
// would otherwise stall the start instantiating millions of objects.
inline constexpr std::int32_t kMaxPoolAmount = 1000;

enum class DefaultType {
    AudioSource = 0,
    MissionCoin = 1,
    TextEffect = 2,
    DrawnLine = 3,
    PatternSpawnTimer = 4,
};

enum class ObjectType {
    Unassigned = 0,
    Axe = 1,
    BoltCoin = 2,
    BulletBot = 3,
    BunnyBot = 4,
    CircleBot = 5,
    CircularSaw = 6,
    Club = 7,
    Hammer = 8,
    MorningStar = 9,
    OctagonBot = 10,
    PentagonBot = 11,
    RectangleBot = 12,
    Scythe = 13,
    SpearheadBot = 14,
    Sword = 15,
    TriangleBot = 16,
    VBot = 17,
    // The warning a pattern shows where an entity is about to appear.
    SpawnIndicator = 18,
};

enum class EffectType {
    Unassigned = 0,
    Despawn = 1,
    Poof = 2,
};

// Names the three enumerations for the data loader (and for the names above).
void DescribeEnums();

} // namespace game::PoolType
