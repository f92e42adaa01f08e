/*
 * Lists the four fields of an entity record for loading, each under its member's own name.
 */
#include "EntityData.h"

#include "engine/Reflect.h"

namespace game {

void EntityData::Describe(engine::FieldListBuilder<EntityData>& fields) {
    fields.Field("ObjectType", &EntityData::ObjectType)
        .Field("Health", &EntityData::Health)
        .Field("Damage", &EntityData::Damage)
        .Field("MovementSpeed", &EntityData::MovementSpeed);
}

} // namespace game
