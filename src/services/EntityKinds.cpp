/*
 * Answers lookups over the two constant kind tables by linear scan, and names the enumerators for
 * the data loader from the same rows. Returned pointers lead into those static tables, so they
 * stay valid for the whole run.
 */
#include "EntityKinds.h"

#include "engine/Reflect.h"

#include <utility>

namespace game {

const EntityKind* FindEntityKind(EditorEntityType type) {
    for (const EntityKind& kind : kEntityKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

const WeaponKind* FindWeaponKind(WeaponType type) {
    for (const WeaponKind& kind : kWeaponKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

const EntityKind* FindEntityKindOfPool(PoolType::ObjectType pool) {
    for (const EntityKind& kind : kEntityKinds) {
        if (kind.pool == pool) {
            return &kind;
        }
    }
    return nullptr;
}

std::size_t BotIndexOf(EditorEntityType type) {
    // Scanning only the first kBotKindCount rows relies on the bots being listed first: VBot gives
    // 8, while BoltCoin (row 9) and Any both give 9.
    for (std::size_t i = 0; i < kBotKindCount; ++i) {
        if (kEntityKinds[i].type == type) {
            return i;
        }
    }
    return kBotKindCount;
}

namespace {

// Expands to one pair per row; Any is added by hand because it has no row.
template <std::size_t... I> void DescribeEntityTypes(std::index_sequence<I...>) {
    engine::DescribeEnum<EditorEntityType>(
        {{EditorEntityType::Any, "Any"}, {kEntityKinds[I].type, kEntityKinds[I].name}...});
}

template <std::size_t... I> void DescribeWeaponTypes(std::index_sequence<I...>) {
    engine::DescribeEnum<WeaponType>(
        {{WeaponType::Any, "Any"}, {kWeaponKinds[I].type, kWeaponKinds[I].name}...});
}

} // namespace

void DescribeKindEnums() {
    DescribeEntityTypes(std::make_index_sequence<kEntityKinds.size()>());
    DescribeWeaponTypes(std::make_index_sequence<kWeaponKinds.size()>());
}

} // namespace game
