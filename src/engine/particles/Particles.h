#pragma once
// The particles module: particle effects drawn among the sprites.
//
//   ParticleSystem  the component: emission, simulation, drawing
//   ParticleRange, ParticleBurst, ParticleShape  its settings records

#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

// Makes the module's types known to the data loader.
void RegisterParticleTypes();

} // namespace engine
