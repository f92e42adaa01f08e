#pragma once
// Advances every active animator once a frame in the animation phase (order
// 100: after the tweens, before the particles). Internal to the animation module.

#include "engine/Engine.h"

#include <vector>

namespace engine {

class Animator;

class AnimatorSystem final : public System {
public:
    // Animators join when enabled and leave when disabled; the order they
    // joined in is the order they update in.
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
    static constexpr int kOrder = 100;

    void Run(SystemPhase phase) override;

private:
    static AnimatorSystem& Get();
    void Compact();

    std::vector<Animator*> _animators;
    bool _hasGaps = false;
};

} // namespace engine
