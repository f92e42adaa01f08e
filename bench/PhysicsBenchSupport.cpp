#include "PhysicsBenchSupport.h"

#include "engine/Reflect.h"

namespace bench {

void ContactCounter::Describe(engine::TypeBuilder<ContactCounter>&) {}
ENGINE_DEFINE_TYPE(ContactCounter)

} // namespace bench
