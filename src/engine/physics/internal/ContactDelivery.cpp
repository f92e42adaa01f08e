#include "engine/physics/internal/ContactDelivery.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeInfo.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

using Hook = void (*)(Component&, const Contact&);

const char* HookName(bool trigger, std::uint8_t kind) {
    static constexpr const char* kNames[2][3] = {{"OnCollisionBegin", "OnCollisionStay", "OnCollisionEnd"},
                                                 {"OnTriggerBegin", "OnTriggerStay", "OnTriggerEnd"}};
    return kNames[trigger ? 1 : 0][kind];
}

// Calls one receiver; returns whether its object is still there afterwards.
// Kept apart from the walk over the components, which stays small this way.
// Only a scene load frees anything during a callback, and it frees an object
// with its components, so the component's slot answers for the object (and
// is read in place, without a call).
bool CallHook(SceneObject& object, Component& c, const Contact& contact, Hook hook, std::uint8_t kind) {
    const SlotId guard = c.RefId();
    try {
        hook(c, contact);
    } catch (const std::exception& e) {
        Log::Exception(e, c.Type().Name() + "." + HookName(contact.isTrigger, kind) + " on '" +
                              object.Path() + "'");
    } catch (...) {
        Log::Exception("unknown exception", c.Type().Name() + "." + HookName(contact.isTrigger, kind) +
                                                " on '" + object.Path() + "'");
    }
    return detail::ResolveComponentInPlace(guard) == &c;
}

} // namespace

ContactDelivery::ContactDelivery() {
    // As many objects as the world has room for before its slot table grows.
    _receivers.resize(1024);
}

const ContactDelivery::Receivers& ContactDelivery::ReceiversOf(const SceneObject& object) {
    const SlotId id = object.Id();
    if (id.index >= _receivers.size()) {
        _receivers.resize(std::max<std::size_t>(id.index + 1, 2 * _receivers.size()));
    }
    Receivers& entry = _receivers[id.index];
    const std::vector<std::unique_ptr<Component>>& components = object.Components();
    const auto componentCount = static_cast<std::uint32_t>(components.size());
    const SlotId last = components.empty() ? SlotId{} : components.back()->RefId();
    if (entry.generation == id.generation && entry.componentCount == componentCount && entry.last == last) {
        return entry;
    }
    entry.generation = id.generation;
    entry.componentCount = componentCount;
    entry.last = last;
    entry.count = 0;
    for (const std::unique_ptr<Component>& component : components) {
        const std::uint32_t hooks = component->Type().Hooks() & (kHookTriggers | kHookCollisions);
        if (hooks == 0) {
            continue;
        }
        if (entry.count == kMaxReceivers) {
            entry.count = kMaxReceivers + 1;
            break;
        }
        entry.components[entry.count] = component.get();
        entry.hooks[entry.count] = hooks;
        entry.count++;
    }
    return entry;
}

// Returns whether any callback ran (and so may have changed the world).
bool ContactDelivery::DeliverToObject(SceneObject& object, const Contact& contact, Hook hook,
                                      std::uint32_t flag, std::uint8_t kind) {
    bool called = false;
    // A copy: a callback may add components to this object, or others, and
    // so change the entry (none of those it adds has had its first frame).
    const Receivers receivers = ReceiversOf(object);
    if (receivers.count <= kMaxReceivers) {
        for (std::uint32_t k = 0; k < receivers.count; ++k) {
            Component& c = *receivers.components[k];
            if ((receivers.hooks[k] & flag) == 0 || !c.IsActiveAndEnabled() || !ComponentHooks::Started(c) ||
                c.IsDestroyed()) {
                continue;
            }
            called = true;
            if (!CallHook(object, c, contact, hook, kind)) {
                return true; // a callback loaded a scene and took the object with it
            }
        }
        return called;
    }
    const std::vector<std::unique_ptr<Component>>& components = object.Components();
    // By index: a callback may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.IsActiveAndEnabled() || !ComponentHooks::Started(c) || c.IsDestroyed() ||
            (c.Type().Hooks() & flag) == 0) {
            continue;
        }
        called = true;
        if (!CallHook(object, c, contact, hook, kind)) {
            return true; // a callback loaded a scene and took the object with it
        }
    }
    return called;
}

void ContactDelivery::Deliver(const ContactNotice& notice) {
    Collider2D* a = notice.a.Get();
    Collider2D* b = notice.b.Get();
    if (a == nullptr || b == nullptr) {
        return; // a destroyed collider has nobody left to describe
    }
    Rigidbody2D* bodyA = notice.bodyA.Get();
    Rigidbody2D* bodyB = notice.bodyB.Get();
    if (DeliverSide(notice, *a, bodyA, *b, bodyB, true)) {
        // Only a scene load from a callback frees anything; look again.
        a = notice.a.Get();
        b = notice.b.Get();
        if (a == nullptr || b == nullptr) {
            return;
        }
        bodyA = notice.bodyA.Get();
        bodyB = notice.bodyB.Get();
    }
    DeliverSide(notice, *b, bodyB, *a, bodyA, false);
}

bool ContactDelivery::DeliverSide(const ContactNotice& notice, Collider2D& self, Rigidbody2D* selfBody,
                                  Collider2D& other, Rigidbody2D* otherBody, bool selfIsA) {
    Contact contact;
    contact.collider = &self;
    contact.rigidbody = selfBody;
    contact.otherCollider = &other;
    contact.otherObject = &other.Object();
    contact.otherRigidbody = otherBody;
    contact.isTrigger = notice.trigger;
    contact.pointCount = notice.pointCount;
    for (int i = 0; i < notice.pointCount; ++i) {
        ContactPoint2D point = notice.points[i];
        // Stored normals point from a to b; each side is told the way it is pushed.
        if (selfIsA) {
            point.normal = -point.normal;
        }
        contact.points[static_cast<std::size_t>(i)] = point;
    }
    contact.relativeVelocity = selfIsA ? notice.relativeVelocity : -notice.relativeVelocity;

    static constexpr Hook kHooks[2][3] = {
        {&ComponentHooks::CollisionBegin, &ComponentHooks::CollisionStay, &ComponentHooks::CollisionEnd},
        {&ComponentHooks::TriggerBegin, &ComponentHooks::TriggerStay, &ComponentHooks::TriggerEnd}};
    const auto kind = static_cast<std::uint8_t>(notice.kind);
    const Hook hook = kHooks[notice.trigger ? 1 : 0][kind];
    const std::uint32_t flag = notice.trigger ? kHookTriggers : kHookCollisions;

    SceneObject& own = self.Object();
    SceneObject* bodyObject =
        selfBody != nullptr && &selfBody->Object() != &own ? &selfBody->Object() : nullptr;
    const SlotId bodyObjectId = bodyObject != nullptr ? bodyObject->Id() : SlotId{};
    bool called = DeliverToObject(own, contact, hook, flag, kind);
    if (bodyObject != nullptr && (!called || Ref<SceneObject>::FromSlot(bodyObjectId).Get() == bodyObject)) {
        called = DeliverToObject(*bodyObject, contact, hook, flag, kind) || called;
    }
    return called;
}

} // namespace engine
