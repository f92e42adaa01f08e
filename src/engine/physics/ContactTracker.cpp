#include "engine/physics/ContactTracker.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeInfo.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {

using Hook = void (*)(Component&, const Contact&);

Vector2 RelativeVelocity(const b2Contact& contact, bool flipped) {
    const b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocity();
    const b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocity();
    const Vector2 ab{vb.x - va.x, vb.y - va.y};
    return flipped ? -ab : ab;
}

b2Contact* OtherTouching(b2Contact& ending, const Collider2D* a, const Collider2D* b) {
    for (b2ContactEdge* edge = ending.GetFixtureA()->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* candidate = edge->contact;
        if (candidate == &ending || !candidate->IsTouching()) {
            continue;
        }
        const Collider2D* x = PhysicsWorld::ColliderOf(candidate->GetFixtureA());
        const Collider2D* y = PhysicsWorld::ColliderOf(candidate->GetFixtureB());
        if ((x == a && y == b) || (x == b && y == a)) {
            return candidate;
        }
    }
    return nullptr;
}

// Returns whether any callback ran (and so may have changed the world).
bool DeliverToObject(SceneObject& object, const Contact& contact, Hook hook, std::uint32_t flag,
                     const char* name) {
    const Ref<SceneObject> guard(&object);
    bool called = false;
    // By index: a callback may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if ((c->Type().Hooks() & flag) == 0 || !c->IsActiveAndEnabled() || !ComponentHooks::Started(*c) ||
            c->IsDestroyed()) {
            continue;
        }
        called = true;
        try {
            hook(*c, contact);
        } catch (const std::exception& e) {
            Log::Exception(e, c->Type().Name() + "." + name + " on '" + object.Path() + "'");
        } catch (...) {
            Log::Exception("unknown exception",
                           c->Type().Name() + "." + name + " on '" + object.Path() + "'");
        }
        if (guard.Get() != &object) {
            return true; // a callback loaded a scene and took the object with it
        }
    }
    return called;
}

} // namespace

ContactTracker::ContactTracker() {
    // Room for a busy arena, so that steps in play do not allocate.
    _records.reserve(128);
    _overlaps.reserve(256);
    _scan.reserve(256);
    _pendingEnds.reserve(64);
    _events.reserve(512);
}

ContactTracker::Record* ContactTracker::FindOpen(const Collider2D* a, const Collider2D* b) {
    for (Record& record : _records) {
        if (record.Open() && record.Joins(a, b)) {
            return &record;
        }
    }
    return nullptr;
}

void ContactTracker::Began(b2Contact& contact) {
    Collider2D* a = PhysicsWorld::ColliderOf(contact.GetFixtureA());
    Collider2D* b = PhysicsWorld::ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr) {
        return;
    }
    const bool trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    if (Record* open = FindOpen(a, b); open != nullptr && open->trigger == trigger) {
        open->touching++;
        if (open->contact == nullptr) {
            open->contact = &contact;
        }
        if (open->phase == Phase::Suspended) {
            open->phase = Phase::Touching;
        }
        return;
    }
    Record record;
    record.a = a;
    record.b = b;
    record.bodyA = a->AttachedRigidbody();
    record.bodyB = b->AttachedRigidbody();
    record.rawA = a;
    record.rawB = b;
    record.contact = &contact;
    record.touching = 1;
    record.trigger = trigger;
    record.relativeVelocity = RelativeVelocity(contact, false);
    record.phase = Phase::Began;
    _records.push_back(record);
}

void ContactTracker::Ended(b2Contact& contact, bool suspend) {
    const Collider2D* a = PhysicsWorld::ColliderOf(contact.GetFixtureA());
    const Collider2D* b = PhysicsWorld::ColliderOf(contact.GetFixtureB());
    Record* record = FindOpen(a, b);
    if (record == nullptr || record->touching == 0) {
        return;
    }
    record->touching--;
    if (record->contact == &contact) {
        record->contact = OtherTouching(contact, a, b);
    }
    if (record->touching > 0) {
        return;
    }
    record->contact = nullptr;
    if (suspend && record->phase == Phase::Touching) {
        record->phase = Phase::Suspended;
    } else {
        record->phase = record->phase == Phase::Began ? Phase::BeganAndEnded : Phase::Ended;
    }
}

void ContactTracker::AddOverlap(Collider2D& a, Collider2D& b) {
    Overlap overlap;
    const bool ordered = a.RefId().index < b.RefId().index;
    Collider2D& first = ordered ? a : b;
    Collider2D& second = ordered ? b : a;
    overlap.a = first.RefId();
    overlap.b = second.RefId();
    overlap.bodyA = first.AttachedRigidbody();
    overlap.bodyB = second.AttachedRigidbody();
    _scan.push_back(overlap);
}

void ContactTracker::ColliderLeaving(const Collider2D& collider) {
    for (Record& record : _records) {
        if (record.phase == Phase::Suspended && (record.rawA == &collider || record.rawB == &collider)) {
            record.phase = Phase::Ended;
        }
    }
    const SlotId id = collider.RefId();
    std::erase_if(_overlaps, [&](const Overlap& overlap) {
        if (overlap.a == id || overlap.b == id) {
            _pendingEnds.push_back(OverlapEvent(Kind::End, overlap));
            return true;
        }
        return false;
    });
}

bool ContactTracker::Less(const Overlap& x, const Overlap& y) {
    if (x.a.index != y.a.index) {
        return x.a.index < y.a.index;
    }
    if (x.a.generation != y.a.generation) {
        return x.a.generation < y.a.generation;
    }
    if (x.b.index != y.b.index) {
        return x.b.index < y.b.index;
    }
    return x.b.generation < y.b.generation;
}

bool ContactTracker::Same(const Overlap& x, const Overlap& y) {
    return x.a == y.a && x.b == y.b;
}

void ContactTracker::AddRecordEvent(Kind kind, const Record& record) {
    Event event;
    event.kind = kind;
    event.trigger = record.trigger;
    event.a = record.a;
    event.b = record.b;
    event.bodyA = record.bodyA;
    event.bodyB = record.bodyB;
    if (kind == Kind::Begin) {
        event.relativeVelocity = record.relativeVelocity;
    }
    if (!record.trigger && kind != Kind::End && record.contact != nullptr) {
        b2Contact& contact = *record.contact;
        // The record keeps the order of the contact it began with; a later
        // contact of the same pair may have the fixtures the other way round.
        const bool flipped = PhysicsWorld::ColliderOf(contact.GetFixtureA()) != record.rawA;
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        const Vector2 normal = flipped ? Vector2{-manifold.normal.x, -manifold.normal.y}
                                       : Vector2{manifold.normal.x, manifold.normal.y};
        event.pointCount = std::min(contact.GetManifold()->pointCount, 2);
        for (int i = 0; i < event.pointCount; ++i) {
            event.points[static_cast<std::size_t>(i)] = {
                {manifold.points[i].x, manifold.points[i].y}, normal, manifold.separations[i]};
        }
        if (kind == Kind::Stay) {
            event.relativeVelocity = RelativeVelocity(contact, flipped);
        }
    }
    _events.push_back(event);
}

ContactTracker::Event ContactTracker::OverlapEvent(Kind kind, const Overlap& overlap) {
    Event event;
    event.kind = kind;
    event.trigger = true;
    event.a = Ref<Collider2D>::FromSlot(overlap.a);
    event.b = Ref<Collider2D>::FromSlot(overlap.b);
    event.bodyA = overlap.bodyA;
    event.bodyB = overlap.bodyB;
    return event;
}

void ContactTracker::Dispatch() {
    _events.clear();
    _events.insert(_events.end(), _pendingEnds.begin(), _pendingEnds.end());
    _pendingEnds.clear();

    for (Record& record : _records) {
        switch (record.phase) {
        case Phase::Began:
            AddRecordEvent(Kind::Begin, record);
            record.phase = Phase::Touching;
            break;
        case Phase::Touching:
            AddRecordEvent(Kind::Stay, record);
            break;
        case Phase::Suspended: // the rebuilt shape no longer touches
        case Phase::Ended:
            AddRecordEvent(Kind::End, record);
            record.phase = Phase::Ended;
            break;
        case Phase::BeganAndEnded:
            AddRecordEvent(Kind::Begin, record);
            AddRecordEvent(Kind::End, record);
            record.phase = Phase::Ended;
            break;
        }
    }
    std::erase_if(_records, [](const Record& record) { return record.phase == Phase::Ended; });

    std::sort(_scan.begin(), _scan.end(), Less);
    _scan.erase(std::unique(_scan.begin(), _scan.end(), Same), _scan.end());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _overlaps.size() || j < _scan.size()) {
        if (j == _scan.size() || (i < _overlaps.size() && Less(_overlaps[i], _scan[j]))) {
            _events.push_back(OverlapEvent(Kind::End, _overlaps[i++]));
        } else if (i == _overlaps.size() || Less(_scan[j], _overlaps[i])) {
            _events.push_back(OverlapEvent(Kind::Begin, _scan[j++]));
        } else {
            _events.push_back(OverlapEvent(Kind::Stay, _scan[j]));
            ++i;
            ++j;
        }
    }
    std::swap(_overlaps, _scan);
    _scan.clear();

    // Callbacks may change the world; nothing they do touches _events.
    for (std::size_t k = 0; k < _events.size(); ++k) {
        const Event event = _events[k];
        Deliver(event);
    }
}

void ContactTracker::Deliver(const Event& event) {
    Collider2D* a = event.a.Get();
    Collider2D* b = event.b.Get();
    if (a == nullptr || b == nullptr) {
        return; // a destroyed collider has nobody left to describe
    }
    Rigidbody2D* bodyA = event.bodyA.Get();
    Rigidbody2D* bodyB = event.bodyB.Get();
    if (DeliverSide(event, *a, bodyA, *b, bodyB, true)) {
        // Only a scene load from a callback frees anything; look again.
        a = event.a.Get();
        b = event.b.Get();
        if (a == nullptr || b == nullptr) {
            return;
        }
        bodyA = event.bodyA.Get();
        bodyB = event.bodyB.Get();
    }
    DeliverSide(event, *b, bodyB, *a, bodyA, false);
}

bool ContactTracker::DeliverSide(const Event& event, Collider2D& self, Rigidbody2D* selfBody,
                                 Collider2D& other, Rigidbody2D* otherBody, bool selfIsA) {
    Contact contact;
    contact.collider = &self;
    contact.rigidbody = selfBody;
    contact.otherCollider = &other;
    contact.otherObject = &other.Object();
    contact.otherRigidbody = otherBody;
    contact.isTrigger = event.trigger;
    contact.pointCount = event.pointCount;
    for (int i = 0; i < event.pointCount; ++i) {
        ContactPoint2D point = event.points[static_cast<std::size_t>(i)];
        // Stored normals point from a to b; each side is told the way it is pushed.
        if (selfIsA) {
            point.normal = -point.normal;
        }
        contact.points[static_cast<std::size_t>(i)] = point;
    }
    contact.relativeVelocity = selfIsA ? event.relativeVelocity : -event.relativeVelocity;

    Hook hook = nullptr;
    const char* name = "";
    if (event.trigger) {
        switch (event.kind) {
        case Kind::Begin:
            hook = &ComponentHooks::TriggerBegin;
            name = "OnTriggerBegin";
            break;
        case Kind::Stay:
            hook = &ComponentHooks::TriggerStay;
            name = "OnTriggerStay";
            break;
        case Kind::End:
            hook = &ComponentHooks::TriggerEnd;
            name = "OnTriggerEnd";
            break;
        }
    } else {
        switch (event.kind) {
        case Kind::Begin:
            hook = &ComponentHooks::CollisionBegin;
            name = "OnCollisionBegin";
            break;
        case Kind::Stay:
            hook = &ComponentHooks::CollisionStay;
            name = "OnCollisionStay";
            break;
        case Kind::End:
            hook = &ComponentHooks::CollisionEnd;
            name = "OnCollisionEnd";
            break;
        }
    }
    const std::uint32_t flag = event.trigger ? kHookTriggers : kHookCollisions;

    SceneObject& own = self.Object();
    SceneObject* bodyObject =
        selfBody != nullptr && &selfBody->Object() != &own ? &selfBody->Object() : nullptr;
    const Ref<SceneObject> bodyObjectRef(bodyObject);
    bool called = DeliverToObject(own, contact, hook, flag, name);
    if (bodyObject != nullptr && (!called || bodyObjectRef.Get() == bodyObject)) {
        called = DeliverToObject(*bodyObject, contact, hook, flag, name) || called;
    }
    return called;
}

void ContactTracker::Clear() {
    _records.clear();
    _overlaps.clear();
    _scan.clear();
    _pendingEnds.clear();
    _events.clear();
}

} // namespace engine
