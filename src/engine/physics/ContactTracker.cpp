/*
 * Turns Box2D touches and scanned overlaps into begin, stay and end callbacks for both colliders
 * of a pair. Began and Ended keep a record of each touching pair, AddOverlap fills the scan list,
 * and Dispatch makes events from the records and from the difference between two scans, then
 * delivers them. Events hold handles, since a callback may load a scene and free the colliders.
 * The scan has to be filled before Dispatch, which consumes it: an empty scan ends every overlap
 * known from the last one.
 */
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

// B's linear velocity minus A's; spin is left out. With A at (1, 0) and B at (-2, 0) the result is
// (-3, 0), or (3, 0) when the contact has its fixtures the other way round than the record.
Vector2 RelativeVelocity(const b2Contact& contact, bool flipped) {
    const b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocity();
    const b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocity();
    const Vector2 ab{vb.x - va.x, vb.y - va.y};
    return flipped ? -ab : ab;
}

// Walks the contacts of A's body for another one that still touches and joins the same two
// colliders, in either order. Null means the ending contact was the pair's last.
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

const char* HookName(bool trigger, std::uint8_t kind) {
    static constexpr const char* kNames[2][3] = {{"OnCollisionBegin", "OnCollisionStay", "OnCollisionEnd"},
                                                 {"OnTriggerBegin", "OnTriggerStay", "OnTriggerEnd"}};
    return kNames[trigger ? 1 : 0][kind];
}

// Calls one receiver; returns whether its object is still there afterwards.
// Kept apart from the walk over the components, which stays small this way.
bool CallHook(SceneObject& object, Component& c, const Contact& contact, Hook hook, std::uint8_t kind) {
    // Taken before the hook runs: a callback may free the object, and its id could not be read
    // from it then.
    const SlotId guard = object.Id();
    try {
        hook(c, contact);
    } catch (const std::exception& e) {
        Log::Exception(e, c.Type().Name() + "." + HookName(contact.isTrigger, kind) + " on '" + object.Path() +
                              "'");
    } catch (...) {
        Log::Exception("unknown exception",
                       c.Type().Name() + "." + HookName(contact.isTrigger, kind) + " on '" + object.Path() + "'");
    }
    return Ref<SceneObject>::FromSlot(guard).Get() == &object;
}

} // namespace

// Returns the cached receivers of an object and rebuilds the entry when the slot's generation, the
// component count or the last component has changed. The reference points into _receivers, which a
// later call may resize.
const ContactTracker::Receivers& ContactTracker::ReceiversOf(const SceneObject& object) {
    const SlotId id = object.Id();
    if (id.index >= _receivers.size()) {
        // At least doubles the table: from 1024 entries, index 1024 leads to 2048 and index 5000
        // to 5001.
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
        // A fifth receiver does not fit, so the count becomes 5 and DeliverToObject walks the
        // whole component list instead.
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
bool ContactTracker::DeliverToObject(SceneObject& object, const Contact& contact, Hook hook, std::uint32_t flag,
                                     std::uint8_t kind) {
    bool called = false;
    // A copy: a callback may add components to this object, or others, and
    // so change the entry (none of those it adds has had its first frame).
    const Receivers receivers = ReceiversOf(object);
    if (receivers.count <= kMaxReceivers) {
        for (std::uint32_t k = 0; k < receivers.count; ++k) {
            // State is tested right before each call, because an earlier callback in this loop may
            // have switched off or destroyed a later component.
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

ContactTracker::ContactTracker() {
    // Room for a busy arena, so that steps in play do not allocate.
    _records.reserve(128);
    _overlaps.reserve(256);
    _scan.reserve(256);
    _pendingEnds.reserve(64);
    _endsNow.reserve(64);
    _events.reserve(128);
    _overlapEvents.reserve(512);
    // As many objects as the world has room for before its slot table grows.
    _receivers.resize(1024);
}

// Finds the pair's open record, in either order. Records that have ended are passed over, so a
// pair that touches again before the dispatch gets a second record with a begin of its own.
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
        // A collider in three pieces resting on a floor can bring this to 3, yet the pair has one
        // record and sees one begin.
        open->touching++;
        if (open->contact == nullptr) {
            open->contact = &contact;
        }
        // The rebuilt shape touches again, so the pair carries on with a stay.
        if (open->phase == Phase::Suspended) {
            open->phase = Phase::Touching;
        }
        return;
    }
    Record record;
    record.a = a;
    record.b = b;
    // The bodies as they are at the begin; later events of this record repeat them.
    record.bodyA = a->AttachedRigidbody();
    record.bodyB = b->AttachedRigidbody();
    // The raw pointers serve to match pairs by address; events carry the handles.
    record.rawA = a;
    record.rawB = b;
    record.contact = &contact;
    record.touching = 1;
    record.trigger = trigger;
    // Kept from this moment, because the step may have changed both velocities by the time of the
    // dispatch.
    record.relativeVelocity = RelativeVelocity(contact, false);
    record.phase = Phase::Began;
    _records.push_back(record);
}

// Takes one contact off the pair and closes the record when none is left. Began records no null
// collider, so a null here finds nothing; a suspended record is already at 0 and is left alone.
void ContactTracker::Ended(b2Contact& contact, bool suspend) {
    const Collider2D* a = PhysicsWorld::ColliderOf(contact.GetFixtureA());
    const Collider2D* b = PhysicsWorld::ColliderOf(contact.GetFixtureB());
    Record* record = FindOpen(a, b);
    if (record == nullptr || record->touching == 0) {
        return;
    }
    record->touching--;
    if (record->contact == &contact) {
        // Box2D may destroy the ending contact after this call, so the record must let go of it.
        // Another touching piece takes its place and supplies the points of later stays.
        record->contact = OtherTouching(contact, a, b);
    }
    if (record->touching > 0) {
        return;
    }
    record->contact = nullptr;
    // Only a touch whose begin was dispatched can be suspended. One still in Began becomes
    // BeganAndEnded, so that the next dispatch delivers its begin and its end together.
    if (suspend && record->phase == Phase::Touching) {
        record->phase = Phase::Suspended;
    } else {
        record->phase = record->phase == Phase::Began ? Phase::BeganAndEnded : Phase::Ended;
    }
}

// A suspended pair waits for its shape to return. Ending it here means that a collider which comes
// back before the dispatch starts a new touch and does not resume the old one.
void ContactTracker::ColliderLeaving(const Collider2D& collider) {
    for (Record& record : _records) {
        if (record.phase == Phase::Suspended && (record.rawA == &collider || record.rawB == &collider)) {
            record.phase = Phase::Ended;
        }
    }
    const SlotId id = collider.RefId();
    // The pair moves from the sorted list to the pending ends. If the next scan finds it again,
    // the dispatch delivers this end first and then a begin. Erasing keeps the order of the rest,
    // which the merge in Dispatch relies on.
    std::erase_if(_overlaps, [&](const Overlap& overlap) {
        if (overlap.a == id || overlap.b == id) {
            _pendingEnds.push_back({Kind::End, overlap});
            return true;
        }
        return false;
    });
}

bool ContactTracker::Less(const Overlap& x, const Overlap& y) {
    // Index, then generation, of a and then of b.
    const auto key = [](SlotId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
    // Index 2 with generation 5 gives 2 * 2^32 + 5, so the generation decides only between equal
    // indices and a reused slot counts as another collider.
    const std::uint64_t xa = key(x.a);
    const std::uint64_t ya = key(y.a);
    return xa != ya ? xa < ya : key(x.b) < key(y.b);
}

// Leaves the bodies out: a pair whose collider moved to another body is still the same pair and
// gets a stay.
bool ContactTracker::Same(const Overlap& x, const Overlap& y) {
    return x.a == y.a && x.b == y.b;
}

// Copies a record into an event and, for a solid begin or stay, reads the touch points from the
// live Box2D contact. An end carries neither points nor velocity.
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
    // A touch that began and ended within one step has no contact left, so its begin goes out
    // without points.
    if (!record.trigger && kind != Kind::End && record.contact != nullptr) {
        b2Contact& contact = *record.contact;
        // The record keeps the order of the contact it began with; a later
        // contact of the same pair may have the fixtures the other way round.
        const bool flipped = PhysicsWorld::ColliderOf(contact.GetFixtureA()) != record.rawA;
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        // Box2D's normal runs from fixture A to fixture B; turning it for a flipped contact makes
        // it run from the record's a to its b.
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

// The notice points into the event's own array, so it must not outlive the event. Dispatch
// completes _events before the first delivery, so no later push moves them.
ContactTracker::Notice ContactTracker::NoticeOf(const Event& event) {
    return {event.kind,          event.trigger,        event.a.Id(),
            event.b.Id(),        event.bodyA,          event.bodyB,
            event.pointCount,    event.points.data(),  event.relativeVelocity};
}

// Scanned overlaps report a relative velocity of zero.
ContactTracker::Notice ContactTracker::NoticeOf(const OverlapEvent& event) {
    const Overlap& overlap = event.overlap;
    return {event.kind, true, overlap.a, overlap.b, overlap.bodyA, overlap.bodyB, 0, nullptr, Vector2{}};
}

void ContactTracker::Dispatch() {
    // Everything is decided before the first callback runs; callbacks only add
    // to _pendingEnds (for the next dispatch) and never touch the lists below.
    _endsNow.swap(_pendingEnds);
    _pendingEnds.clear();
    _events.clear();
    for (Record& record : _records) {
        switch (record.phase) {
        case Phase::Began:
            AddRecordEvent(Kind::Begin, record);
            // The begin is this step's only event for the pair; stays start with the next
            // dispatch.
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

    // A lambda, so that the comparison is inlined into the sort.
    std::sort(_scan.begin(), _scan.end(), [](const Overlap& x, const Overlap& y) { return Less(x, y); });
    // unique compares neighbours only, so it needs the sort above. A pair added more than once is
    // kept once.
    _scan.erase(std::unique(_scan.begin(), _scan.end(), [](const Overlap& x, const Overlap& y) { return Same(x, y); }),
               _scan.end());
    _overlapEvents.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Both lists are sorted, so a single walk compares them. With P and Q before and Q and R now,
    // it yields the end of P, the stay of Q and the begin of R.
    while (i < _overlaps.size() || j < _scan.size()) {
        if (j == _scan.size() || (i < _overlaps.size() && Less(_overlaps[i], _scan[j]))) {
            _overlapEvents.push_back({Kind::End, _overlaps[i++]});
        } else if (i == _overlaps.size() || Less(_scan[j], _overlaps[i])) {
            _overlapEvents.push_back({Kind::Begin, _scan[j++]});
        } else {
            // Taken from the scan and not from the old list, so that the stay names the bodies of
            // this step.
            _overlapEvents.push_back({Kind::Stay, _scan[j]});
            ++i;
            ++j;
        }
    }
    // This scan becomes the list the next one is compared with. It has to be in place before the
    // callbacks, because ColliderLeaving removes pairs from _overlaps and queues their ends.
    std::swap(_overlaps, _scan);
    _scan.clear();

    // Ends of colliders that left, Box2D's touches, then the scanned overlaps.
    for (std::size_t k = 0; k < _endsNow.size(); ++k) {
        Deliver(NoticeOf(_endsNow[k]));
    }
    _endsNow.clear();
    for (std::size_t k = 0; k < _events.size(); ++k) {
        Deliver(NoticeOf(_events[k]));
    }
    // The size is read again each round, so a Clear() from a callback ends the loop.
    for (std::size_t k = 0; k < _overlapEvents.size(); ++k) {
        Deliver(NoticeOf(_overlapEvents[k]));
    }
}

// Tells a's side first, then b's. If either collider is gone, neither side is told, not even of an
// end. When the first side ran no callback, nothing can have been freed and the pointers are used
// again as they are.
void ContactTracker::Deliver(const Notice& notice) {
    Collider2D* a = Ref<Collider2D>::FromSlot(notice.a).Get();
    Collider2D* b = Ref<Collider2D>::FromSlot(notice.b).Get();
    if (a == nullptr || b == nullptr) {
        return; // a destroyed collider has nobody left to describe
    }
    Rigidbody2D* bodyA = notice.bodyA.Get();
    Rigidbody2D* bodyB = notice.bodyB.Get();
    if (DeliverSide(notice, *a, bodyA, *b, bodyB, true)) {
        // Only a scene load from a callback frees anything; look again.
        a = Ref<Collider2D>::FromSlot(notice.a).Get();
        b = Ref<Collider2D>::FromSlot(notice.b).Get();
        if (a == nullptr || b == nullptr) {
            return;
        }
        bodyA = notice.bodyA.Get();
        bodyB = notice.bodyB.Get();
    }
    DeliverSide(notice, *b, bodyB, *a, bodyA, false);
}

// Describes the contact from self's point of view, then calls the collider's own object and after
// it the object of the body, if that is another one.
bool ContactTracker::DeliverSide(const Notice& notice, Collider2D& self, Rigidbody2D* selfBody,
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
            // For a box a lying on a floor b the stored normal is (0, -1); the box is told (0, 1),
            // the floor (0, -1).
            point.normal = -point.normal;
        }
        contact.points[static_cast<std::size_t>(i)] = point;
    }
    // With a at rest and b moving at (-3, 0), a is told (-3, 0) and b is told (3, 0).
    contact.relativeVelocity = selfIsA ? notice.relativeVelocity : -notice.relativeVelocity;

    static constexpr Hook kHooks[2][3] = {
        {&ComponentHooks::CollisionBegin, &ComponentHooks::CollisionStay, &ComponentHooks::CollisionEnd},
        {&ComponentHooks::TriggerBegin, &ComponentHooks::TriggerStay, &ComponentHooks::TriggerEnd}};
    // The value picks the column here and in HookName, so Begin, Stay and End must keep the values
    // 0, 1 and 2.
    const auto kind = static_cast<std::uint8_t>(notice.kind);
    const Hook hook = kHooks[notice.trigger ? 1 : 0][kind];
    const std::uint32_t flag = notice.trigger ? kHookTriggers : kHookCollisions;

    SceneObject& own = self.Object();
    // Null when the body sits on the collider's own object, which would otherwise be called twice
    // for one contact.
    SceneObject* bodyObject =
        selfBody != nullptr && &selfBody->Object() != &own ? &selfBody->Object() : nullptr;
    // Read before the first delivery, which may free the body's object.
    const SlotId bodyObjectId = bodyObject != nullptr ? bodyObject->Id() : SlotId{};
    bool called = DeliverToObject(own, contact, hook, flag, kind);
    // The object is looked up again only if a callback ran, since nothing else here could have
    // freed it.
    if (bodyObject != nullptr && (!called || Ref<SceneObject>::FromSlot(bodyObjectId).Get() == bodyObject)) {
        // The call stands left of || so that it runs even when called is already true.
        called = DeliverToObject(*bodyObject, contact, hook, flag, kind) || called;
    }
    return called;
}

// Forgets all pairs without delivering their ends. A Box2D end that arrives later finds no record
// and is ignored. _receivers stays, as each entry is checked against its object on use.
void ContactTracker::Clear() {
    _records.clear();
    _overlaps.clear();
    _scan.clear();
    _pendingEnds.clear();
    _endsNow.clear();
    _events.clear();
    _overlapEvents.clear();
}

} // namespace engine
