/*
 * Exposes the pool type as a field and two pure virtual methods as operations, so calling one by
 * name runs the derived kind's override.
 */
#include "PooledObject.h"

#include "engine/Reflect.h"

namespace game {

void PooledObject::Describe(engine::TypeBuilder<PooledObject>& type) {
    type.Field("ObjectType", &PooledObject::ObjectType)
        .Operation("Setup", &PooledObject::Setup)
        .Operation("ReturnToPool", &PooledObject::ReturnToPool);
}
ENGINE_DEFINE_TYPE(PooledObject)

} // namespace game
