/*
 * Gives the pool enumerations their text names through the engine's reflection. Default and effect
 * names are written out by hand, while most object names are expanded at compile time from the
 * entity and weapon kind tables, so a row added to a table is named here without an edit.
 */
#include "PoolType.h"

#include "EntityKinds.h"

#include "engine/Reflect.h"

#include <utility>

namespace game::PoolType {

namespace {

// The object pools are the arena's kinds, named as the kinds are, and the
// spawn warning.
template <std::size_t... E, std::size_t... W>
void DescribeObjectTypes(std::index_sequence<E...>, std::index_sequence<W...>) {
    // Each pack expands to one value and name pair per table row: tables of 3 and 2 rows would put
    // 5 pairs between the two entries written by hand.
    engine::DescribeEnum<ObjectType>({{ObjectType::Unassigned, "Unassigned"},
                                      {kEntityKinds[E].pool, kEntityKinds[E].name}...,
                                      {kWeaponKinds[W].pool, kWeaponKinds[W].name}...,
                                      {ObjectType::SpawnIndicator, "SpawnIndicator"}});
}

} // namespace

void DescribeEnums() {
    engine::DescribeEnum<DefaultType>({{DefaultType::AudioSource, "AudioSource"},
                                       {DefaultType::MissionCoin, "MissionCoin"},
                                       {DefaultType::TextEffect, "TextEffect"},
                                       {DefaultType::DrawnLine, "DrawnLine"},
                                       {DefaultType::PatternSpawnTimer, "PatternSpawnTimer"}});
    // The sequences carry no data; they only let E and W be deduced as 0 to size() - 1, which is
    // why both table sizes must be compile-time constants.
    DescribeObjectTypes(std::make_index_sequence<kEntityKinds.size()>(),
                        std::make_index_sequence<kWeaponKinds.size()>());
    engine::DescribeEnum<EffectType>({{EffectType::Unassigned, "Unassigned"},
                                      {EffectType::Despawn, "Despawn"},
                                      {EffectType::Poof, "Poof"}});
}

} // namespace game::PoolType
