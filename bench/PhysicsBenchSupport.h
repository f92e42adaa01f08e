#pragma once
// What the physics benchmarks share: a component that hears every contact
// callback, the way gameplay components do, and counts them.

#include "engine/Component.h"
#include "engine/physics/Contact.h"

#include <cstdint>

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

} // namespace bench
