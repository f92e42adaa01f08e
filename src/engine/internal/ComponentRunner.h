#pragma once
// Steps a set of components once a frame as a system of the engine (the
// animators, the particle systems). Components join when they are enabled and
// leave when they are disabled; they step in the order they joined. One that
// leaves during a pass leaves a gap, so the pass keeps its place; one that
// joins during a pass starts with the next frame. A step that throws is logged
// and the others go on. Every runner forgets its components on Engine::Reset().

#include "engine/Engine.h"

#include <vector>

namespace engine {

class Component;

class ComponentRunner final : public System {
public:
    // One frame for a component, given the frame's scaled and unscaled time.
    using Step = void (*)(Component& component, float scaledSeconds, float unscaledSeconds);

    // `what` names the components in logged errors ("Animator").
    ComponentRunner(const char* what, SystemPhase phase, int order, Step step);

    // `slot` is the component's own place in the runner (-1 while outside).
    void Add(Component& component, int& slot);
    void Remove(Component& component, int& slot);

    void Run(SystemPhase phase) override;

private:
    struct Entry {
        Component* component;
        int* slot;
    };
    static void ForgetAll();
    void Compact();

    const char* _what;
    Step _step;
    std::vector<Entry> _entries;
    bool _hasGaps = false;
};

} // namespace engine
