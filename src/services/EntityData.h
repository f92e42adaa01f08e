#pragma once
// What the spawner knows of one entity or weapon kind: the pool its objects
// come from, and the designer's notes on its health, damage and speed (the
// objects' own templates carry the values that play uses).

#include "PoolType.h"

#include <cstdint>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct EntityData {
    PoolType::ObjectType ObjectType = PoolType::ObjectType::Unassigned;
    std::int32_t Health = 0;
    std::int32_t Damage = 0;
    float MovementSpeed = 0.0f;

    static void Describe(engine::FieldListBuilder<EntityData>& fields);
};

} // namespace game
