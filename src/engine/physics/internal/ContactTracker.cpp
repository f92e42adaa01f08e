/*
 * Turns two sources of touches into one ordered run of begin, stay and end notices per step:
 * Box2D's contact callbacks, and a list of overlaps scanned by other means. Began and Ended keep
 * one record per pair of colliders, counting the contacts that touch, and change only its phase;
 * ColliderLeaving notes who went. Dispatch then turns phases into events, compares the new scan
 * with the previous overlaps, and hands everything to the delivery object. The scan must therefore
 * be filled before Dispatch, which empties it again. Records are kept packed and reached through
 * stable ids, so a pointer to one holds only until the list next changes.
 */
#include "engine/physics/internal/ContactTracker.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/FixtureOwners.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {

// Velocity of b relative to a, from the linear velocities of the bodies, so spin at the contact
// point is not counted. With a at (3, 0) and b at (1, 0) it is (-2, 0); `flipped` negates it for a
// record that holds the pair the other way round.
Vector2 RelativeVelocity(const b2Contact& contact, bool flipped) {
    const b2Vec2 va = contact.GetFixtureA()->GetBody()->GetLinearVelocity();
    const b2Vec2 vb = contact.GetFixtureB()->GetBody()->GetLinearVelocity();
    const Vector2 ab{vb.x - va.x, vb.y - va.y};
    return flipped ? -ab : ab;
}

// Searching one body's contact list is enough, as Box2D lists a contact with both of its bodies.
// The ending contact is skipped by address because Box2D can still have it in the list, marked as
// touching, while it reports the end. Fixture order can differ between contacts, hence the test
// both ways.
b2Contact* OtherTouching(b2Contact& ending, const Collider2D* a, const Collider2D* b) {
    for (b2ContactEdge* edge = ending.GetFixtureA()->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* candidate = edge->contact;
        if (candidate == &ending || !candidate->IsTouching()) {
            continue;
        }
        const Collider2D* x = ColliderOf(candidate->GetFixtureA());
        const Collider2D* y = ColliderOf(candidate->GetFixtureB());
        if ((x == a && y == b) || (x == b && y == a)) {
            return candidate;
        }
    }
    return nullptr;
}

} // namespace

ContactTracker::ContactTracker() {
    // Room for a busy arena, so that steps in play do not allocate.
    _records.reserve(128);
    _recordAt.reserve(128);
    _freeIds.reserve(128);
    _overlaps.reserve(256);
    _scan.reserve(256);
    _leavers.reserve(64);
    // Resized, not reserved: the marks are indexed by slot, so the elements have to exist.
    _leaverMarks.resize(1024);
    _leftOverlaps.reserve(64);
    _endsNow.reserve(64);
    _events.reserve(128);
    _overlapEvents.reserve(512);
}

ContactTracker::Record* ContactTracker::FindOpen(const Collider2D* a, const Collider2D* b) {
    // A new record is made only when the pair has none open.
    const std::uint32_t* id = _latest.Find(Key(a), Key(b));
    if (id == nullptr) {
        return nullptr;
    }
    // Two hops, as PackRecords moves records: the map gives a lasting id, and _recordAt gives that
    // id's present position.
    Record& record = _records[_recordAt[*id]];
    return record.Open() ? &record : nullptr;
}

// Drops ended records and closes the gaps, keeping the order of the rest. With ids 5 (ended), 7
// and 9 in the list, 7 moves to position 0 and 9 to 1, _recordAt follows, and 5 is free for a
// later Began.
void ContactTracker::PackRecords() {
    std::size_t kept = 0;
    for (Record& record : _records) {
        if (record.phase == Phase::Ended) {
            const std::uint32_t* latest = _latest.Find(Key(record.rawA), Key(record.rawB));
            // The pair may have begun again since, under a newer record; erasing its entry then
            // would make that open record impossible to find.
            if (latest != nullptr && *latest == record.id) {
                _latest.Erase(Key(record.rawA), Key(record.rawB));
            }
            _freeIds.push_back(record.id);
            continue;
        }
        _recordAt[record.id] = static_cast<std::uint32_t>(kept);
        _records[kept++] = record;
    }
    _records.resize(kept);
}

void ContactTracker::Began(b2Contact& contact) {
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
    if (a == nullptr || b == nullptr) {
        return;
    }
    const bool trigger = contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
    // A pair whose trigger flag has changed gets a record of its own, since its events go to
    // different hooks.
    if (Record* open = FindOpen(a, b); open != nullptr && open->trigger == trigger) {
        open->touching++;
        if (open->contact == nullptr) {
            open->contact = &contact;
        }
        // The rebuilt shape touches again before the next Dispatch, so the touch carries on:
        // receivers get a stay, with no end and begin in between.
        if (open->phase == Phase::Suspended) {
            open->phase = Phase::Touching;
            _suspended--;
        }
        return;
    }
    Record record;
    record.a = a;
    record.b = b;
    record.bodyA = RigidbodyOf(contact.GetFixtureA());
    record.bodyB = RigidbodyOf(contact.GetFixtureB());
    record.rawA = a;
    record.rawB = b;
    record.contact = &contact;
    record.touching = 1;
    record.trigger = trigger;
    // Saved now because the begin is sent only at Dispatch, when the collision may already have
    // changed the velocities.
    record.relativeVelocity = RelativeVelocity(contact, false);
    record.phase = Phase::Began;
    // With no id to reuse, the next unused number is made: if ids 0 to 2 exist, the new one is 3.
    // The 0 pushed is a placeholder, overwritten below with the record's position.
    if (_freeIds.empty()) {
        _freeIds.push_back(static_cast<std::uint32_t>(_recordAt.size()));
        _recordAt.push_back(0);
    }
    record.id = _freeIds.back();
    _freeIds.pop_back();
    _recordAt[record.id] = static_cast<std::uint32_t>(_records.size());
    _records.push_back(record);
    _latest.Set(Key(a), Key(b), record.id);
}

// Only the last contact of a pair to stop touching ends its record. An end with no open record, or
// with a count already at zero, is ignored, which keeps the count from going below zero.
void ContactTracker::Ended(b2Contact& contact) {
    const Collider2D* a = ColliderOf(contact.GetFixtureA());
    const Collider2D* b = ColliderOf(contact.GetFixtureB());
    Record* record = FindOpen(a, b);
    if (record == nullptr || record->touching == 0) {
        return;
    }
    record->touching--;
    if (record->touching > 0) {
        // Pieces of split outlines touch through several contacts; walk the
        // body's contacts for another only then, not at every end.
        if (record->contact == &contact) {
            record->contact = OtherTouching(contact, a, b);
        }
        return;
    }
    record->contact = nullptr;
    // Only a touch already announced is suspended. One still in Began has had no begin delivered,
    // so it becomes BeganAndEnded and Dispatch sends both.
    if (_suspendEnds && record->phase == Phase::Touching) {
        record->phase = Phase::Suspended;
        _suspended++;
    } else {
        record->phase = record->phase == Phase::Began ? Phase::BeganAndEnded : Phase::Ended;
    }
}

void ContactTracker::ColliderLeaving(const Collider2D& collider) {
    // Its touches through Box2D ended as its fixtures went; only one whose
    // shape was being rebuilt may still be open, and there seldom is one.
    for (std::size_t i = 0; _suspended > 0 && i < _records.size(); ++i) {
        Record& record = _records[i];
        if (record.phase == Phase::Suspended && (record.rawA == &collider || record.rawB == &collider)) {
            record.phase = Phase::Ended;
            _suspended--;
        }
    }
    // Nothing joins _overlaps before the next dispatch, which ends these.
    if (!_overlaps.empty()) {
        // The slot id is enough to match overlaps later, even if the collider itself is gone by
        // then.
        _leavers.push_back(collider.RefId());
    }
}

// Marks each leaver's slot with its place in _leavers, then moves the overlaps that involve a
// marked slot into _endsNow. Raising the round number makes all earlier marks stale, so the table
// needs no clearing.
void ContactTracker::EndOverlapsOfLeavers() {
    // Each overlap ends once, with the first of its colliders to leave; the
    // ends come by that order, then by the overlaps' own.
    _leaverRound++;
    for (std::size_t k = 0; k < _leavers.size(); ++k) {
        const SlotId id = _leavers[k];
        if (id.index >= _leaverMarks.size()) {
            _leaverMarks.resize(std::max<std::size_t>(id.index + 1, 2 * _leaverMarks.size()));
        }
        LeaverMark& mark = _leaverMarks[id.index];
        // A collider listed twice keeps its first place; a mark from an earlier round or for
        // another generation of the slot is overwritten.
        if (mark.round != _leaverRound || mark.generation != id.generation) {
            mark = {id.generation, _leaverRound, static_cast<std::uint32_t>(k)};
        }
    }
    constexpr std::uint32_t kStayed = 0xFFFFFFFFu;
    const auto orderOf = [this](SlotId id) {
        if (id.index >= _leaverMarks.size()) {
            return kStayed;
        }
        const LeaverMark& mark = _leaverMarks[id.index];
        return mark.round == _leaverRound && mark.generation == id.generation ? mark.order : kStayed;
    };
    _leftOverlaps.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _overlaps.size(); ++i) {
        const Overlap& overlap = _overlaps[i];
        // kStayed is the largest value, so the minimum picks the earliest leaver: orders 2 and
        // kStayed give 2, orders 1 and 0 give 0.
        const std::uint32_t order = std::min(orderOf(overlap.a.Id()), orderOf(overlap.b.Id()));
        if (order == kStayed) {
            // Compacting in place keeps the survivors sorted, which the merge in Dispatch relies
            // on.
            _overlaps[kept++] = overlap;
        } else {
            _leftOverlaps.push_back({order, static_cast<std::uint32_t>(i), overlap});
        }
    }
    _overlaps.resize(kept);
    // std::sort is not stable, so the old position is compared explicitly to settle ties.
    std::sort(_leftOverlaps.begin(), _leftOverlaps.end(), [](const LeftOverlap& x, const LeftOverlap& y) {
        return x.leaver != y.leaver ? x.leaver < y.leaver : x.position < y.position;
    });
    for (const LeftOverlap& left : _leftOverlaps) {
        _endsNow.push_back({Kind::End, left.overlap});
    }
    _leavers.clear();
}

bool ContactTracker::Less(const Overlap& x, const Overlap& y) {
    // Index, then generation, of a and then of b.
    const auto key = [](SlotId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
    const std::uint64_t xa = key(x.a.Id());
    const std::uint64_t ya = key(y.a.Id());
    return xa != ya ? xa < ya : key(x.b.Id()) < key(y.b.Id());
}

// Bodies are left out, as in Less, so a pair whose collider changed body still counts as the same
// overlap.
bool ContactTracker::Same(const Overlap& x, const Overlap& y) {
    return x.a.Id() == y.a.Id() && x.b.Id() == y.b.Id();
}

// Copies what the receivers need, so the event stays valid when the record is packed away or Box2D
// destroys the contact. A touch that began and ended between dispatches has no contact left, so
// its begin carries no points.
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
        const bool flipped = ColliderOf(contact.GetFixtureA()) != record.rawA;
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        // Box2D's normal runs from fixture A to fixture B; negating it when flipped makes it run
        // from the record's a to its b.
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

// The notice points into the event's own array, so the event must stay in place until delivery is
// over.
ContactNotice ContactTracker::NoticeOf(const Event& event) {
    return {event.kind,       event.trigger,       event.a,
            event.b,          event.bodyA,         event.bodyB,
            event.pointCount, event.points.data(), event.relativeVelocity};
}

ContactNotice ContactTracker::NoticeOf(const OverlapEvent& event) {
    const Overlap& overlap = event.overlap;
    return {event.kind, true, overlap.a, overlap.b, overlap.bodyA, overlap.bodyB, 0, nullptr, Vector2{}};
}

void ContactTracker::Dispatch() {
    // Everything is decided before the first callback runs; callbacks only add
    // to _leavers (for the next dispatch) and never touch the lists below.
    _endsNow.clear();
    // Has to come before the merge below, which would otherwise meet the same overlaps and could
    // send a second end or a stay.
    if (!_leavers.empty()) {
        EndOverlapsOfLeavers();
    }
    _events.clear();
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
    PackRecords();
    // The loop above ended whatever was still suspended.
    _suspended = 0;

    // A lambda, so that the comparison is inlined into the sort.
    std::sort(_scan.begin(), _scan.end(), [](const Overlap& x, const Overlap& y) { return Less(x, y); });
    _scan.erase(std::unique(_scan.begin(), _scan.end(),
                            [](const Overlap& x, const Overlap& y) { return Same(x, y); }),
                _scan.end());
    _overlapEvents.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Merges two sorted lists: a pair only in the old one ends, only in the new one begins, in
    // both stays. Old {P, Q} against new {Q, R} gives end P, stay Q, begin R.
    while (i < _overlaps.size() || j < _scan.size()) {
        if (j == _scan.size() || (i < _overlaps.size() && Less(_overlaps[i], _scan[j]))) {
            _overlapEvents.push_back({Kind::End, _overlaps[i++]});
        } else if (i == _overlaps.size() || Less(_scan[j], _overlaps[i])) {
            _overlapEvents.push_back({Kind::Begin, _scan[j++]});
        } else {
            // Taken from the scan rather than the old list, so the notice names the bodies as last
            // scanned.
            _overlapEvents.push_back({Kind::Stay, _scan[j]});
            ++i;
            ++j;
        }
    }
    // The scan becomes the list to compare with next time, and the old list's memory is reused for
    // the next scan.
    std::swap(_overlaps, _scan);
    _scan.clear();

    // Ends of colliders that left, Box2D's touches, then the scanned overlaps.
    for (std::size_t k = 0; k < _endsNow.size(); ++k) {
        _delivery.Deliver(NoticeOf(_endsNow[k]));
    }
    for (std::size_t k = 0; k < _events.size(); ++k) {
        _delivery.Deliver(NoticeOf(_events[k]));
    }
    for (std::size_t k = 0; k < _overlapEvents.size(); ++k) {
        // Deliver looks the colliders up at each call, so a pair is passed over if an earlier
        // callback led to one being destroyed.
        _delivery.Deliver(NoticeOf(_overlapEvents[k]));
    }
}

} // namespace engine
