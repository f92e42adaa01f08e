#pragma once
// Calls the contact hooks (OnTrigger…, OnCollision…) of both sides of a touch:
// the components of each collider's object and of its body's object, each
// object once, only those active, enabled and past their first frame. An
// exception ends that call only. Internal to the physics module.

#include "engine/Handle.h"
#include "engine/physics/Contact.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class SceneObject;

// One begin, stay or end of a pair, as both sides are told of it.
struct ContactNotice {
    enum class Kind : std::uint8_t { Begin, Stay, End };
    Kind kind = Kind::Stay;
    bool trigger = true;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> bodyA, bodyB;
    int pointCount = 0;
    const ContactPoint2D* points = nullptr; // pointCount of them, normals from a to b
    Vector2 relativeVelocity;               // b relative to a
};

class ContactDelivery {
public:
    ContactDelivery();

    // Both sides, a first; a side whose collider is gone by then hears nothing.
    void Deliver(const ContactNotice& notice);

private:
    using Hook = void (*)(Component&, const Contact&);

    // Returns whether any callback ran.
    bool DeliverSide(const ContactNotice& notice, Collider2D& self, Rigidbody2D* selfBody, Collider2D& other,
                     Rigidbody2D* otherBody, bool selfIsA);
    bool DeliverToObject(SceneObject& object, const Contact& contact, Hook hook, std::uint32_t flag,
                         std::uint8_t kind);

    // The components of an object whose types take contact callbacks, in
    // their order, by object slot: walking all of an object's components for
    // every callback touches (and asks the type of) each one. A component list
    // only grows at its end and shrinks by removals, so one that kept its
    // length and its last component is the list the entry was made from.
    static constexpr std::uint32_t kMaxReceivers = 4;
    struct Receivers {
        std::uint32_t generation = 0; // of the object's slot; 0 is never a live one
        std::uint32_t componentCount = 0;
        SlotId last;             // the last component
        std::uint32_t count = 0; // above kMaxReceivers: too many to keep, walk them all
        std::array<Component*, kMaxReceivers> components{};
        std::array<std::uint32_t, kMaxReceivers> hooks{};
    };
    const Receivers& ReceiversOf(const SceneObject& object);
    std::vector<Receivers> _receivers;
};

} // namespace engine
