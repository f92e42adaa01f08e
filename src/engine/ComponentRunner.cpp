/*
 * Runs one step function over a list of registered components in a given engine phase. Each
 * component keeps its list index in an int that the runner also points to, so that int must stay
 * at its address while registered. Remove leaves a gap, and Compact closes the gaps after a pass
 * and rewrites the indices.
 */
#include "engine/internal/ComponentRunner.h"

#include "Component.h"
#include "Log.h"
#include "SceneObject.h"
#include "Time.h"

#include <exception>

namespace engine {

namespace {
std::vector<ComponentRunner*>& Runners() {
    // Created on first use, so it exists even when a runner is constructed during static
    // initialisation.
    static std::vector<ComponentRunner*> runners;
    return runners;
}
} // namespace

ComponentRunner::ComponentRunner(const char* what, SystemPhase phase, int order, Step step)
    : _what(what), _step(step) {
    // The runner's address is kept here and in Runners(), so it must not move or die while either
    // is in use.
    Engine::AddSystem(phase, order, this);
    Runners().push_back(this);
    // The components are gone with their objects by the time this runs.
    Engine::AddResetListener(&ComponentRunner::ForgetAll);
}

void ComponentRunner::ForgetAll() {
    for (ComponentRunner* runner : Runners()) {
        runner->_entries.clear();
        runner->_hasGaps = false;
    }
}

void ComponentRunner::Add(Component& component, int& slot) {
    const auto at = static_cast<std::size_t>(slot);
    // Comparing the component as well as the range keeps a stale index from matching another
    // component's entry.
    if (slot >= 0 && at < _entries.size() && _entries[at].component == &component) {
        return;
    }
    slot = static_cast<int>(_entries.size());
    _entries.push_back({&component, &slot});
}

void ComponentRunner::Remove(Component& component, int& slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (slot >= 0 && at < _entries.size() && _entries[at].component == &component) {
        // Not erased, because Run may be walking the list and the other indices must stay right.
        _entries[at].component = nullptr;
        _hasGaps = true;
    }
    slot = -1;
}

void ComponentRunner::Run(SystemPhase) {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Components added by a step wait for the next pass. Access by index also survives the list
    // growing meanwhile.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _entries[i].component;
        if (component == nullptr) {
            continue;
        }
        try {
            _step(*component, scaled, unscaled);
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(_what) + " on '" + component->Object().Path() + "'");
        }
    }
    if (_hasGaps) {
        Compact();
    }
}

void ComponentRunner::Compact() {
    std::size_t kept = 0;
    for (const Entry& entry : _entries) {
        if (entry.component != nullptr) {
            *entry.slot = static_cast<int>(kept);
            _entries[kept++] = entry;
        }
    }
    _entries.resize(kept);
    _hasGaps = false;
}

} // namespace engine
