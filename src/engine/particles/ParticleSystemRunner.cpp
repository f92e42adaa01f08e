/*
 * Steps the registered particle systems once per animation pass, through a single runner that is
 * created and hooked into the engine on first use. Each system stores its own slot in the list, so
 * adding and removing need no search. Removal leaves a null gap, and the gaps are closed once a
 * pass has ended.
 */
#include "ParticleSystemRunner.h"

#include "ParticleSystem.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include <exception>

namespace engine {

ParticleSystemRunner& ParticleSystemRunner::Get() {
    static ParticleSystemRunner* runner = [] {
        static ParticleSystemRunner instance;
        Engine::AddSystem(SystemPhase::Animate, kOrder, &instance);
        // The systems are gone with the objects by the time this runs.
        Engine::AddResetListener([] {
            instance._systems.clear();
            instance._hasGaps = false;
        });
        return &instance;
    }();
    return *runner;
}

void ParticleSystemRunner::Add(ParticleSystem& system) {
    ParticleSystemRunner& self = Get();
    const auto slot = static_cast<std::size_t>(system._runnerSlot);
    // The stored slot may be out of date after a reset has cleared the list, so it counts only if
    // it still points at this system.
    if (system._runnerSlot >= 0 && slot < self._systems.size() && self._systems[slot] == &system) {
        return;
    }
    system._runnerSlot = static_cast<int>(self._systems.size());
    self._systems.push_back(&system);
}

void ParticleSystemRunner::Remove(ParticleSystem& system) {
    ParticleSystemRunner& self = Get();
    const auto slot = static_cast<std::size_t>(system._runnerSlot);
    if (system._runnerSlot >= 0 && slot < self._systems.size() && self._systems[slot] == &system) {
        // Left as a gap so a frame in progress keeps its place in the list.
        self._systems[slot] = nullptr;
        self._hasGaps = true;
    }
    system._runnerSlot = -1;
}

void ParticleSystemRunner::Run(SystemPhase) {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Systems enabled during this pass start with the next frame.
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* system = _systems[i];
        if (system == nullptr) {
            continue;
        }
        // An exception is logged with the object's path and the remaining systems still get their
        // step.
        try {
            system->Step(system->_useUnscaledTime ? unscaled : scaled);
        } catch (const std::exception& e) {
            Log::Exception(e, "ParticleSystem on '" + system->Object().Path() + "'");
        }
    }
    if (_hasGaps) {
        Compact();
    }
}

// Closes the gaps in place, keeping the order, and gives moved systems their new slot: A, null, C
// becomes A, C with C in slot 1. Writing never overtakes reading, as kept grows only for entries
// already read.
void ParticleSystemRunner::Compact() {
    std::size_t kept = 0;
    for (ParticleSystem* system : _systems) {
        if (system != nullptr) {
            system->_runnerSlot = static_cast<int>(kept);
            _systems[kept++] = system;
        }
    }
    _systems.resize(kept);
    _hasGaps = false;
}

} // namespace engine
