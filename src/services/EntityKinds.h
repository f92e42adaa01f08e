#pragma once
// The arena's kinds, each listed once: the nine bots and the bolt coin
// (EditorEntityType) and the seven weapons (WeaponType), one row per kind
// with what the rest of the game needs to know of it. The spawner maps a kind
// to its pool here, the world's directors send bots and weapons from these
// rows and keep one "in the arena" flag per bot row, and a bot that goes
// back to its pool finds its row by its pool.
//
// A new kind is one enumerator, one row and its pool (PoolType, and
// resources/PoolCollection.json).

#include "PoolType.h"

#include <array>
#include <cstddef>

namespace game {

// SpawnController::EditorEntityType; the values are the designers'.
enum class EditorEntityType {
    Any = 0,
    BulletBot = 1,
    BunnyBot = 2,
    CircleBot = 3,
    OctagonBot = 4,
    PentagonBot = 5,
    RectangleBot = 6,
    SpearheadBot = 7,
    TriangleBot = 8,
    VBot = 9,
    BoltCoin = 10,
};

// SpawnController::WeaponType; a weapon for a bot is drawn from 1 to 7.
enum class WeaponType {
    Any = 0,
    Axe = 1,
    CircularSaw = 2,
    Club = 3,
    Hammer = 4,
    MorningStar = 5,
    Scythe = 6,
    Sword = 7,
};

struct EntityKind {
    EditorEntityType type;
    // The enumerator's name, which also names its pool and its director operation ("Spawn" + name).
    const char* name;
    PoolType::ObjectType pool;
    bool bot;
    // The bot director opens every game with these, in this order (1, 2, 3),
    // sends each back first once it is gone, and leaves them out of its
    // random draw; 0 for the others.
    int openingOrder;
};

struct WeaponKind {
    WeaponType type;
    const char* name;
    PoolType::ObjectType pool;
};

// Bots first, in enumerator order, so a bot's row is also its flag's index.
inline constexpr std::array<EntityKind, 10> kEntityKinds{{
    {EditorEntityType::BulletBot, "BulletBot", PoolType::ObjectType::BulletBot, true, 0},
    {EditorEntityType::BunnyBot, "BunnyBot", PoolType::ObjectType::BunnyBot, true, 0},
    {EditorEntityType::CircleBot, "CircleBot", PoolType::ObjectType::CircleBot, true, 0},
    {EditorEntityType::OctagonBot, "OctagonBot", PoolType::ObjectType::OctagonBot, true, 0},
    {EditorEntityType::PentagonBot, "PentagonBot", PoolType::ObjectType::PentagonBot, true, 1},
    {EditorEntityType::RectangleBot, "RectangleBot", PoolType::ObjectType::RectangleBot, true, 2},
    {EditorEntityType::SpearheadBot, "SpearheadBot", PoolType::ObjectType::SpearheadBot, true, 0},
    {EditorEntityType::TriangleBot, "TriangleBot", PoolType::ObjectType::TriangleBot, true, 0},
    {EditorEntityType::VBot, "VBot", PoolType::ObjectType::VBot, true, 3},
    {EditorEntityType::BoltCoin, "BoltCoin", PoolType::ObjectType::BoltCoin, false, 0},
}};

// In enumerator order: the weapon director's table.
inline constexpr std::array<WeaponKind, 7> kWeaponKinds{{
    {WeaponType::Axe, "Axe", PoolType::ObjectType::Axe},
    {WeaponType::CircularSaw, "CircularSaw", PoolType::ObjectType::CircularSaw},
    {WeaponType::Club, "Club", PoolType::ObjectType::Club},
    {WeaponType::Hammer, "Hammer", PoolType::ObjectType::Hammer},
    {WeaponType::MorningStar, "MorningStar", PoolType::ObjectType::MorningStar},
    {WeaponType::Scythe, "Scythe", PoolType::ObjectType::Scythe},
    {WeaponType::Sword, "Sword", PoolType::ObjectType::Sword},
}};

inline constexpr std::size_t kBotKindCount = [] {
    std::size_t count = 0;
    for (const EntityKind& kind : kEntityKinds) {
        count += kind.bot ? 1 : 0;
    }
    return count;
}();

// The row of a kind; null for Any.
const EntityKind* FindEntityKind(EditorEntityType type);
const WeaponKind* FindWeaponKind(WeaponType type);
// The entity row whose objects come from `pool`; null when none does.
const EntityKind* FindEntityKindOfPool(PoolType::ObjectType pool);
// A bot row's index (its flag), or kBotKindCount for anything that is not a bot.
std::size_t BotIndexOf(EditorEntityType type);

// Names the two enumerations for the data loader.
void DescribeKindEnums();

} // namespace game
