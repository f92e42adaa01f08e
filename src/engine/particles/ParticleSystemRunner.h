#pragma once
// Advances every active particle system once a frame in the animation phase
// (order 200: after the animators, so an animation event that plays an
// effect sees it emit in the same frame). Internal to the particles module.

#include "engine/Engine.h"

#include <vector>

namespace engine {

class ParticleSystem;

class ParticleSystemRunner final : public System {
public:
    static void Add(ParticleSystem& system);
    static void Remove(ParticleSystem& system);
    static constexpr int kOrder = 200;

    void Run(SystemPhase phase) override;

private:
    static ParticleSystemRunner& Get();
    void Compact();

    std::vector<ParticleSystem*> _systems;
    bool _hasGaps = false;
};

} // namespace engine
