#pragma once
// What the physics benchmarks share: a component that hears every contact
// callback, the way gameplay components do, and counts them; bare Box2D
// bodies and fixtures made the way our physics world makes them; and the
// timed loop of one step per iteration.

#include "AllocationCounter.h"

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/physics/Contact.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace bench {

class ContactCounter : public engine::Component {
    ENGINE_TYPE(ContactCounter, engine::Component)
public:
    std::uint64_t contacts = 0;

protected:
    void OnTriggerBegin(const engine::Contact&) override { contacts++; }
    void OnTriggerStay(const engine::Contact&) override { contacts++; }
    void OnTriggerEnd(const engine::Contact&) override { contacts++; }
    void OnCollisionBegin(const engine::Contact&) override { contacts++; }
    void OnCollisionStay(const engine::Contact&) override { contacts++; }
    void OnCollisionEnd(const engine::Contact&) override { contacts++; }
};

std::uint64_t TotalContacts(const std::vector<ContactCounter*>& counters);

// No gravity, the component's default angular damping, never asleep.
b2Body* BareBody(b2World& world, b2BodyType type, engine::Vector2 at, float angle = 0.0f);
// Solid shapes weigh, triggers do not.
void BareFixture(b2Body* body, const b2Shape& shape, bool sensor, const b2Filter& filter = b2Filter());

// Runs `step` once per iteration and sets the "allocs_per_step" counter;
// returns the number of steps run.
template <class Step> std::uint64_t TimeSteps(benchmark::State& state, Step&& step) {
    std::uint64_t allocations = 0;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        AllocationScope scope;
        step();
        allocations += scope.Count();
        steps++;
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    return steps;
}

} // namespace bench
