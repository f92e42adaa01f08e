#include "engine/physics/internal/ContactTracker.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/FixtureOwners.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {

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
    _overlaps.reserve(256);
    _scan.reserve(256);
    _pendingEnds.reserve(64);
    _endsNow.reserve(64);
    _events.reserve(128);
    _overlapEvents.reserve(512);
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
    Collider2D* a = ColliderOf(contact.GetFixtureA());
    Collider2D* b = ColliderOf(contact.GetFixtureB());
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
    record.bodyA = RigidbodyOf(contact.GetFixtureA());
    record.bodyB = RigidbodyOf(contact.GetFixtureB());
    record.rawA = a;
    record.rawB = b;
    record.contact = &contact;
    record.touching = 1;
    record.trigger = trigger;
    record.relativeVelocity = RelativeVelocity(contact, false);
    record.phase = Phase::Began;
    _records.push_back(record);
}

void ContactTracker::Ended(b2Contact& contact) {
    const Collider2D* a = ColliderOf(contact.GetFixtureA());
    const Collider2D* b = ColliderOf(contact.GetFixtureB());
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
    if (_suspendEnds && record->phase == Phase::Touching) {
        record->phase = Phase::Suspended;
    } else {
        record->phase = record->phase == Phase::Began ? Phase::BeganAndEnded : Phase::Ended;
    }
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
            _pendingEnds.push_back({Kind::End, overlap});
            return true;
        }
        return false;
    });
}

bool ContactTracker::Less(const Overlap& x, const Overlap& y) {
    // Index, then generation, of a and then of b.
    const auto key = [](SlotId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
    const std::uint64_t xa = key(x.a);
    const std::uint64_t ya = key(y.a);
    return xa != ya ? xa < ya : key(x.b) < key(y.b);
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
        const bool flipped = ColliderOf(contact.GetFixtureA()) != record.rawA;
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

ContactNotice ContactTracker::NoticeOf(const Event& event) {
    return {event.kind,  event.trigger,    event.a.Id(),        event.b.Id(),          event.bodyA,
            event.bodyB, event.pointCount, event.points.data(), event.relativeVelocity};
}

ContactNotice ContactTracker::NoticeOf(const OverlapEvent& event) {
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
    _scan.erase(std::unique(_scan.begin(), _scan.end(),
                            [](const Overlap& x, const Overlap& y) { return Same(x, y); }),
                _scan.end());
    _overlapEvents.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _overlaps.size() || j < _scan.size()) {
        if (j == _scan.size() || (i < _overlaps.size() && Less(_overlaps[i], _scan[j]))) {
            _overlapEvents.push_back({Kind::End, _overlaps[i++]});
        } else if (i == _overlaps.size() || Less(_scan[j], _overlaps[i])) {
            _overlapEvents.push_back({Kind::Begin, _scan[j++]});
        } else {
            _overlapEvents.push_back({Kind::Stay, _scan[j]});
            ++i;
            ++j;
        }
    }
    std::swap(_overlaps, _scan);
    _scan.clear();

    // Ends of colliders that left, Box2D's touches, then the scanned overlaps.
    for (std::size_t k = 0; k < _endsNow.size(); ++k) {
        _delivery.Deliver(NoticeOf(_endsNow[k]));
    }
    _endsNow.clear();
    for (std::size_t k = 0; k < _events.size(); ++k) {
        _delivery.Deliver(NoticeOf(_events[k]));
    }
    for (std::size_t k = 0; k < _overlapEvents.size(); ++k) {
        _delivery.Deliver(NoticeOf(_overlapEvents[k]));
    }
}

} // namespace engine
