#pragma once
// Which pairs of colliders touch, and the begin / stay / end callbacks that
// follow from it each physics step. Internal to the physics module.
//
// Two sources feed it. Box2D reports touches when at least one body is
// dynamic (through the world's contact listener, during the step). Triggers
// between bodies that are not dynamic, which Box2D never pairs, are found by
// the world's own overlap scan after the step. Callbacks are delivered after
// the step, never inside it, so gameplay may change the world from them.

#include "engine/Handle.h"
#include "engine/physics/Contact.h"

#include <array>
#include <cstdint>
#include <vector>

class b2Contact;

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;
class SceneObject;

class ContactTracker {
public:
    ContactTracker();

    // From Box2D's listener. A touch that ends while `suspend` is set (a
    // collider's shape being rebuilt) stays open until the next dispatch, so a
    // pair that keeps touching does not see an end and a new begin.
    void Began(b2Contact& contact);
    void Ended(b2Contact& contact, bool suspend);

    // The overlap scan of one step: every overlapping trigger pair once, each
    // collider with the body it is attached to.
    void BeginScan() { _scan.clear(); }
    void AddOverlap(SlotId a, Ref<Rigidbody2D> bodyA, SlotId b, Ref<Rigidbody2D> bodyB) {
        if (a.index < b.index) {
            _scan.push_back({a, b, bodyA, bodyB});
        } else {
            _scan.push_back({b, a, bodyB, bodyA});
        }
    }

    // A collider leaves the world: its overlaps end at the next dispatch.
    void ColliderLeaving(const Collider2D& collider);

    // The callbacks of this step, in a fixed order: ends of colliders that left
    // the world, Box2D's touches in the order they began, then the scanned
    // overlaps by collider.
    void Dispatch();

    void Clear();

private:
    enum class Kind : std::uint8_t { Begin, Stay, End };
    enum class Phase : std::uint8_t { Began, Touching, Suspended, Ended, BeganAndEnded };

    struct Record {
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> bodyA, bodyB;
        const Collider2D* rawA = nullptr;
        const Collider2D* rawB = nullptr;
        b2Contact* contact = nullptr; // one touching Box2D contact of the pair
        int touching = 0;             // colliders split into pieces touch through several contacts
        Vector2 relativeVelocity;     // b relative to a when the touch began
        bool trigger = false;
        Phase phase = Phase::Began;

        bool Open() const {
            return phase == Phase::Began || phase == Phase::Touching || phase == Phase::Suspended;
        }
        bool Joins(const Collider2D* x, const Collider2D* y) const {
            return (rawA == x && rawB == y) || (rawA == y && rawB == x);
        }
    };

    struct Overlap {
        SlotId a, b; // a.index < b.index
        Ref<Rigidbody2D> bodyA, bodyB;
    };

    // A begin, stay or end of a scanned overlap (or of a collider leaving):
    // triggers only, so there are no points to carry.
    struct OverlapEvent {
        Kind kind = Kind::Stay;
        Overlap overlap;
    };

    // A begin, stay or end of a touch Box2D reported.
    struct Event {
        Kind kind = Kind::Stay;
        bool trigger = true;
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> bodyA, bodyB;
        int pointCount = 0;
        std::array<ContactPoint2D, 2> points; // normals point from a to b
        Vector2 relativeVelocity;             // b relative to a
    };

    // What both sides of one callback pair are told, whichever list it came from.
    struct Notice {
        Kind kind;
        bool trigger;
        SlotId a, b;
        Ref<Rigidbody2D> bodyA, bodyB;
        int pointCount;
        const ContactPoint2D* points; // pointCount of them, normals from a to b
        Vector2 relativeVelocity;     // b relative to a
    };

    static bool Less(const Overlap& x, const Overlap& y);
    static bool Same(const Overlap& x, const Overlap& y);
    Record* FindOpen(const Collider2D* a, const Collider2D* b);
    void AddRecordEvent(Kind kind, const Record& record);
    static Notice NoticeOf(const Event& event);
    static Notice NoticeOf(const OverlapEvent& event);
    void Deliver(const Notice& notice);
    // Returns whether any callback ran.
    bool DeliverSide(const Notice& notice, Collider2D& self, Rigidbody2D* selfBody, Collider2D& other,
                     Rigidbody2D* otherBody, bool selfIsA);
    using Hook = void (*)(Component&, const Contact&);
    bool DeliverToObject(SceneObject& object, const Contact& contact, Hook hook, std::uint32_t flag,
                         std::uint8_t kind);

    std::vector<Record> _records;
    std::vector<Overlap> _overlaps; // sorted: the pairs overlapping after the last dispatch
    std::vector<Overlap> _scan;
    std::vector<OverlapEvent> _pendingEnds;
    std::vector<OverlapEvent> _endsNow; // _pendingEnds taken over by the dispatch under way
    std::vector<Event> _events;
    std::vector<OverlapEvent> _overlapEvents;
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
