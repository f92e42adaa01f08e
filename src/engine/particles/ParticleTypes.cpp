/*
 * Registers the module's one component type with the type registry.
 */
#include "Particles.h"

#include "engine/TypeInfo.h"

namespace engine {

void RegisterParticleTypes() {
    TypeRegistry::Register<ParticleSystem>();
}

} // namespace engine
