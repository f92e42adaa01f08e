#pragma once
// Which pairs of colliders touch, and the begin / stay / end callbacks that
// follow from it each physics step. Internal to the physics module.
//
// Two sources feed it. Box2D reports touches when at least one body is
// dynamic (through the world's contact listener, during the step). Triggers
// between bodies that are not dynamic, which Box2D never pairs, come from the
// trigger sweep after the step. Callbacks are delivered after the step, never
// inside it, so gameplay may change the world from them.

#include "engine/Handle.h"
#include "engine/physics/Contact.h"
#include "engine/physics/internal/ContactDelivery.h"
#include "engine/physics/internal/PairTable.h"

#include <array>
#include <cstdint>
#include <vector>

class b2Contact;

namespace engine {

class Collider2D;
class Rigidbody2D;

class ContactTracker {
public:
    ContactTracker();

    // From Box2D's listener.
    void Began(b2Contact& contact);
    void Ended(b2Contact& contact);
    // While set, a touch that ends (a collider's shape being rebuilt) stays
    // open until the next dispatch, so a pair that keeps touching does not
    // see an end and a new begin.
    void SetSuspendEnds(bool suspend) { _suspendEnds = suspend; }

    // The trigger sweep of one step: every overlapping trigger pair once, each
    // collider with the body it is attached to.
    void BeginScan() { _scan.clear(); }
    void AddOverlap(Ref<Collider2D> a, Ref<Rigidbody2D> bodyA, Ref<Collider2D> b, Ref<Rigidbody2D> bodyB) {
        if (a.Id().index < b.Id().index) {
            _scan.push_back({a, b, bodyA, bodyB});
        } else {
            _scan.push_back({b, a, bodyB, bodyA});
        }
    }

    // A collider leaves the world: its overlaps end at the next dispatch,
    // before anything else is told.
    void ColliderLeaving(const Collider2D& collider);

    // The callbacks of this step, in a fixed order: ends of colliders that left
    // the world, Box2D's touches in the order they began, then the swept
    // overlaps by collider.
    void Dispatch();

private:
    using Kind = ContactNotice::Kind;
    enum class Phase : std::uint8_t { Began, Touching, Suspended, Ended, BeganAndEnded };

    struct Record {
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> bodyA, bodyB;
        const Collider2D* rawA = nullptr;
        const Collider2D* rawB = nullptr;
        std::uint32_t id = 0;         // stays the same while the record moves in _records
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
        Ref<Collider2D> a, b; // a's slot index below b's
        Ref<Rigidbody2D> bodyA, bodyB;
    };

    // A begin, stay or end of a swept overlap (or of a collider leaving):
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

    // An overlap of a collider that left, with the place of the first of its
    // colliders to leave and its own place in _overlaps.
    struct LeftOverlap {
        std::uint32_t leaver;
        std::uint32_t position;
        Overlap overlap;
    };
    // When a collider left since the last dispatch, as its place in _leavers.
    struct LeaverMark {
        std::uint32_t generation = 0;
        std::uint32_t round = 0;
        std::uint32_t order = 0;
    };

    static bool Less(const Overlap& x, const Overlap& y);
    static bool Same(const Overlap& x, const Overlap& y);
    Record* FindOpen(const Collider2D* a, const Collider2D* b);
    static std::uint64_t Key(const Collider2D* collider) {
        return reinterpret_cast<std::uintptr_t>(collider);
    }
    // Drops the records that ended, keeping the others in their order.
    void PackRecords();
    void EndOverlapsOfLeavers();
    void AddRecordEvent(Kind kind, const Record& record);
    static ContactNotice NoticeOf(const Event& event);
    static ContactNotice NoticeOf(const OverlapEvent& event);

    std::vector<Record> _records; // in the order the touches began
    // The latest record of each pair, by record id; a pair has at most one
    // open record, and it is the latest.
    PairTable<std::uint32_t> _latest;
    std::vector<std::uint32_t> _recordAt; // by record id: its place in _records
    std::vector<std::uint32_t> _freeIds;
    int _suspended = 0;             // records in Phase::Suspended
    std::vector<Overlap> _overlaps; // sorted: the pairs overlapping after the last dispatch
    std::vector<Overlap> _scan;
    // Colliders that left since the last dispatch, in order; their overlaps
    // end first thing in the next.
    std::vector<SlotId> _leavers;
    std::vector<LeaverMark> _leaverMarks; // by the collider's slot index
    std::uint32_t _leaverRound = 0;
    std::vector<LeftOverlap> _leftOverlaps; // scratch of EndOverlapsOfLeavers
    std::vector<OverlapEvent> _endsNow;
    std::vector<Event> _events;
    std::vector<OverlapEvent> _overlapEvents;
    bool _suspendEnds = false;
    ContactDelivery _delivery;
};

} // namespace engine
