/*
 * Describes ContactLog's mask field to the engine, so scene data can set it.
 */
#include "PhysicsTestSupport.h"

#include "engine/Reflect.h"

namespace physicstest {

void ContactLog::Describe(engine::TypeBuilder<ContactLog>& type) {
    type.Field("mask", &ContactLog::mask);
}
ENGINE_DEFINE_TYPE(ContactLog)

} // namespace physicstest
