/*
 * Ties each collider in the world to the body it moves with and owns the Box2D fixtures built for
 * it. Colliders wait in _pending until FlushPending picks the nearest body up the hierarchy and
 * Attach gives them a row, or a static body of their own when there is none. DetachRow takes a row
 * out and fills the hole with the last one, so a row number holds only until the next detach.
 * _slots, _shapes, _links and the per-body lists that start in _firstOnBody describe the same rows
 * and have to change together.
 */
#include "engine/physics/internal/ColliderTable.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/BodyTable.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/ShapeBuilder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

namespace engine {

ColliderTable::ColliderTable(b2World& world, BodyTable& bodies, ContactTracker& tracker)
    : _world(world), _bodies(bodies), _tracker(tracker) {
    // Room for a full arena, so that steps in play do not allocate.
    _slots.reserve(512);
    _shapes.reserve(512);
    // Fixture lists made with the table, each with room for an outline split
    // into pieces: a collider first attached in play takes one of them.
    _spareFixtureLists.resize(512);
    for (std::vector<b2Fixture*>& list : _spareFixtureLists) {
        list.reserve(8);
    }
    _pending.reserve(64);
    // -1 marks a body without colliders.
    _firstOnBody.resize(256, -1);
    _walk.reserve(64);
    _below.reserve(16);
    _reshaped.reserve(64);
}

Rigidbody2D* ColliderTable::AttachedBody(const Collider2D& collider) const {
    const int row = Row(collider);
    return row == kNoRow ? nullptr : AttachedBody(_slots[static_cast<std::size_t>(row)]);
}

Rigidbody2D* ColliderTable::AttachedBody(const ColliderSlot& slot) const {
    // The slot stores a body row, not a pointer, which is why BodyMoved has to renumber it when
    // bodies are repacked.
    return slot.body >= 0 ? _bodies[static_cast<std::size_t>(slot.body)].rigidbody : nullptr;
}

// ---------------------------------------------------------------- joining

void ColliderTable::AddPending(Collider2D& collider) {
    // The link remembers the place in the queue, so a collider asked for twice is queued once.
    if (_links.Get(collider.RefId()).pending == kNoRow) {
        _links.Claim(collider.RefId()).pending = static_cast<int>(_pending.size());
        _pending.push_back(&collider);
    }
}

void ColliderTable::RemovePending(Collider2D& collider) {
    const int pending = _links.Get(collider.RefId()).pending;
    if (pending != kNoRow) {
        _links.Claim(collider.RefId()).pending = kNoRow;
        // Erasing the entry would shift later ones away from the index their links hold;
        // FlushPending skips the null.
        _pending[static_cast<std::size_t>(pending)] = nullptr; // keeps the others in their order
    }
}

void ColliderTable::FlushPending() {
    // By index: attaching never adds to the list, but stay safe if it did.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i] == nullptr) {
            continue;
        }
        Collider2D& collider = *_pending[i];
        _links.Claim(collider.RefId()).pending = kNoRow;
        const int row = Row(collider);
        // A collider that is inactive but still has a row goes on, so that its row can follow a
        // change of body.
        if (collider.IsDestroyed() || (!collider.IsActiveAndEnabled() && row == kNoRow)) {
            continue;
        }
        Rigidbody2D* body = FindBodyFor(collider);
        if (row != kNoRow) {
            const auto at = static_cast<std::size_t>(row);
            // Already where it belongs. When no body was found, that holds only if the row has its
            // own static body.
            if (AttachedBody(_slots[at]) == body && (body != nullptr || _shapes[at].ownBody != nullptr)) {
                continue;
            }
            DetachRow(at);
        }
        Attach(collider, body);
    }
    _pending.clear();
}

// The search starts at the collider's own object and goes up. Only a body with a row in the
// BodyTable counts, so one that is not in the world is passed over and a body further up can take
// the collider.
Rigidbody2D* ColliderTable::FindBodyFor(const Collider2D& collider) const {
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            if (component->Type().IsA(Rigidbody2D::StaticType())) {
                auto* body = static_cast<Rigidbody2D*>(component.get());
                if (_bodies.Row(*body) != kNoRow && !body->IsDestroyed()) {
                    return body;
                }
            }
        }
    }
    return nullptr;
}

// The collider must not have a row yet; one that changes bodies goes through DetachRow first.
void ColliderTable::Attach(Collider2D& collider, Rigidbody2D* rb) {
    assert(!InWorld(collider));
    Transform& transform = collider.GetTransform();
    ColliderShapes shapes;
    BodyPose bodyPose;
    const int bodyRow = rb != nullptr ? _bodies.Row(*rb) : -1;
    if (rb != nullptr) {
        // The body has to match its transform before toBody is measured against its pose;
        // otherwise a pending teleport would end up in the collider's offset.
        _bodies.Sync(bodyRow);
        bodyPose = _bodies[static_cast<std::size_t>(bodyRow)].synced;
    } else {
        bodyPose = PoseOf(transform);
        if (!bodyPose.finite) {
            bodyPose = BodyPose{};
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(bodyPose.position.x, bodyPose.position.y);
        def.angle = bodyPose.angle;
        shapes.ownBody = _world.CreateBody(&def);
    }
    if (!_spareFixtureLists.empty()) {
        shapes.fixtures = std::move(_spareFixtureLists.back());
        _spareFixtureLists.pop_back();
    }
    ColliderSlot slot;
    slot.collider = &collider;
    slot.transform = &transform;
    slot.object = &collider.Object();
    slot.version = transform.Version();
    slot.layer = collider.Object().Layer();
    slot.body = bodyRow;
    // Set only when the body sits on the direct parent; a collider on the body's own object or
    // deeper below it gets null.
    slot.parentBody =
        rb != nullptr && transform.Parent() == &rb->GetTransform() ? transform.Parent() : nullptr;
    slot.parentBodyVersion = slot.parentBody != nullptr ? slot.parentBody->Version() : 0;
    slot.toBody = RelativeAffine(transform, bodyPose);
    slot.hierarchyEpoch = Transform::HierarchyEpoch();
    const std::size_t row = _slots.size();
    _slots.push_back(slot);
    _shapes.push_back(std::move(shapes));
    _links.Claim(collider.RefId()).row = static_cast<int>(row);
    // Both calls look the row up in _slots and _shapes, so they come after the pushes.
    LinkToBody(row);
    BuildFixtures(row);
    // Adding solid fixtures makes Box2D recompute the body's mass from density; this restores the
    // component's mass.
    UpdateMassOf(bodyRow);
}

// ---------------------------------------------------------------- leaving

void ColliderTable::Detach(Collider2D& collider) {
    const int row = Row(collider);
    if (row != kNoRow) {
        DetachRow(static_cast<std::size_t>(row));
    }
}

// With rows 0 to 4, detaching row 1 moves row 4 into its place. The collider and body row are read
// before the slot is overwritten, since the link, the tracker and the mass update need them
// afterwards.
void ColliderTable::DetachRow(std::size_t row) {
    Collider2D& collider = *_slots[row].collider;
    DestroyFixtures(row, false);
    if (_shapes[row].ownBody != nullptr) {
        _world.DestroyBody(_shapes[row].ownBody);
        _shapes[row].ownBody = nullptr;
    }
    const int bodyRow = _slots[row].body;
    // Comes before the last row is copied: that row may be a neighbour in the same body's list and
    // has to be copied with its links already corrected.
    UnlinkFromBody(row);
    // DestroyFixtures emptied the list but left its capacity, so the next Attach can reuse it
    // without allocating.
    _spareFixtureLists.push_back(std::move(_shapes[row].fixtures));
    const std::size_t last = _slots.size() - 1;
    if (row != last) {
        _slots[row] = _slots[last];
        _shapes[row] = std::move(_shapes[last]);
        _links.Claim(_slots[row].collider->RefId()).row = static_cast<int>(row);
        Relink(row);
    }
    _slots.pop_back();
    _shapes.pop_back();
    _links.Claim(collider.RefId()).row = kNoRow;
    _tracker.ColliderLeaving(collider);
    UpdateMassOf(bodyRow);
}

void ColliderTable::PendCollidersBelow(const Rigidbody2D& body) {
    // Colliders at or below its object that sit on another body (or on their
    // own) move over, in the order of their rows.
    _below.clear();
    _walk.clear();
    _walk.push_back(&body.GetTransform());
    while (!_walk.empty()) {
        const Transform* transform = _walk.back();
        _walk.pop_back();
        for (const auto& component : transform->Object().Components()) {
            if (!component->Type().IsA(Collider2D::StaticType())) {
                continue;
            }
            const int row = Row(static_cast<const Collider2D&>(*component));
            if (row != kNoRow && AttachedBody(_slots[static_cast<std::size_t>(row)]) != &body) {
                _below.push_back(static_cast<std::size_t>(row));
            }
        }
        _walk.insert(_walk.end(), transform->Children().begin(), transform->Children().end());
    }
    // The walk follows the hierarchy, so sorting makes the order of attachment independent of it.
    // A collider that already sits on a nearer body is queued too; FlushPending finds it settled
    // and leaves it alone.
    std::sort(_below.begin(), _below.end());
    for (const std::size_t row : _below) {
        AddPending(*_slots[row].collider);
    }
}

// Has to run while the body still has its row, because DetachRow updates that body's mass. With
// colliders in rows 1 and 4 of 0 to 4, row 1 leaves first, row 4 moves into row 1, and the next
// search from 1 finds it there. The list is searched afresh each round, since detaching changes
// both rows and links.
void ColliderTable::DetachFromBody(int bodyRow) {
    // The colliders leave by their rows, lowest first; a collider that moves
    // into the row just left is next when it is on this body too.
    const auto body = static_cast<std::size_t>(bodyRow);
    for (std::size_t from = 0; body < _firstOnBody.size();) {
        int next = -1;
        for (int row = _firstOnBody[body]; row >= 0; row = _slots[static_cast<std::size_t>(row)].nextOnBody) {
            if (static_cast<std::size_t>(row) >= from && (next < 0 || row < next)) {
                next = row;
            }
        }
        if (next < 0) {
            return;
        }
        from = static_cast<std::size_t>(next);
        Collider2D& collider = *_slots[from].collider;
        DetachRow(from);
        // Colliders that stay active move to the next body up, or onto their own.
        if (collider.IsActiveAndEnabled() && collider.Object().ActiveInHierarchy() &&
            !collider.IsDestroyed()) {
            AddPending(collider);
        }
    }
}

// Follows a body that was moved into the hole left by another. The colliders of the body that was
// in `to` must be detached by then, as its list head is overwritten.
void ColliderTable::BodyMoved(int from, int to) {
    if (static_cast<std::size_t>(from) >= _firstOnBody.size()) {
        return;
    }
    for (int row = _firstOnBody[static_cast<std::size_t>(from)]; row >= 0;
         row = _slots[static_cast<std::size_t>(row)].nextOnBody) {
        _slots[static_cast<std::size_t>(row)].body = to;
    }
    _firstOnBody[static_cast<std::size_t>(to)] = _firstOnBody[static_cast<std::size_t>(from)];
    _firstOnBody[static_cast<std::size_t>(from)] = -1;
}

void ColliderTable::LinkToBody(std::size_t row) {
    ColliderSlot& slot = _slots[row];
    if (slot.body < 0) {
        return;
    }
    const auto body = static_cast<std::size_t>(slot.body);
    if (body >= _firstOnBody.size()) {
        // Grows to at least double: with 256 entries, body row 256 gives max(257, 512) = 512.
        _firstOnBody.resize(std::max(body + 1, 2 * _firstOnBody.size()), -1);
    }
    slot.previousOnBody = -1;
    slot.nextOnBody = _firstOnBody[body];
    if (slot.nextOnBody >= 0) {
        _slots[static_cast<std::size_t>(slot.nextOnBody)].previousOnBody = static_cast<int>(row);
    }
    // New rows go in at the head, so a body's list is not in row order.
    _firstOnBody[body] = static_cast<int>(row);
}

void ColliderTable::UnlinkFromBody(std::size_t row) {
    ColliderSlot& slot = _slots[row];
    if (slot.body < 0) {
        return;
    }
    // Without a previous row this one is the head, and the body's entry has to move on to the
    // next.
    if (slot.previousOnBody >= 0) {
        _slots[static_cast<std::size_t>(slot.previousOnBody)].nextOnBody = slot.nextOnBody;
    } else {
        _firstOnBody[static_cast<std::size_t>(slot.body)] = slot.nextOnBody;
    }
    if (slot.nextOnBody >= 0) {
        _slots[static_cast<std::size_t>(slot.nextOnBody)].previousOnBody = slot.previousOnBody;
    }
    slot.previousOnBody = -1;
    slot.nextOnBody = -1;
}

// For a row just copied from elsewhere: its own links are right, but its neighbours or the list
// head still hold the old number.
void ColliderTable::Relink(std::size_t row) {
    const ColliderSlot& slot = _slots[row];
    if (slot.body < 0) {
        return;
    }
    if (slot.previousOnBody >= 0) {
        _slots[static_cast<std::size_t>(slot.previousOnBody)].nextOnBody = static_cast<int>(row);
    } else {
        _firstOnBody[static_cast<std::size_t>(slot.body)] = static_cast<int>(row);
    }
    if (slot.nextOnBody >= 0) {
        _slots[static_cast<std::size_t>(slot.nextOnBody)].previousOnBody = static_cast<int>(row);
    }
}

// ---------------------------------------------------------------- fixtures

void ColliderTable::BuildFixtures(std::size_t row) {
    const ColliderSlot& slot = _slots[row];
    ColliderShapes& shapes = _shapes[row];
    b2Body* body = shapes.ownBody != nullptr ? shapes.ownBody
                   : slot.body >= 0          ? _bodies[static_cast<std::size_t>(slot.body)].body
                                             : nullptr;
    if (body == nullptr) {
        return;
    }
    const PlanarMatrix toBody = slot.toBody;
    ShapeBuilder builder(*body, toBody, *slot.collider, slot.collider->IsTrigger(), shapes.fixtures);
    slot.collider->AddShapes(builder);
    _changed = true;
}

void ColliderTable::DestroyFixtures(std::size_t row, bool suspendContacts) {
    _changed = true;
    std::vector<b2Fixture*>& fixtures = _shapes[row].fixtures;
    // Box2D ends a fixture's touching contacts inside DestroyFixture, so the tracker's switch has
    // to be set around the loop and reset right after it.
    _tracker.SetSuspendEnds(suspendContacts);
    for (b2Fixture* fixture : fixtures) {
        fixture->GetBody()->DestroyFixture(fixture);
    }
    _tracker.SetSuspendEnds(false);
    fixtures.clear();
}

void ColliderTable::Rebuild(std::size_t row, bool keepTouches) {
    // Read before the rebuild, because destroying and building both set _changed. When nothing
    // else had changed and the fixture count stays the same, say 2 before and 2 after, the flag is
    // taken back and the row is noted in _reshaped. From 2 to 3 fixtures, _changed stays set.
    const bool listed = !_changed;
    const std::size_t before = _shapes[row].fixtures.size();
    DestroyFixtures(row, keepTouches);
    BuildFixtures(row);
    UpdateMassOf(_slots[row].body);
    // A trigger that turns solid (or back) is listed differently.
    if (listed && keepTouches && before > 0 && _shapes[row].fixtures.size() == before) {
        _changed = false;
        _reshaped.push_back(row);
    }
}

void ColliderTable::UpdateMassOf(int bodyRow) {
    if (bodyRow >= 0) {
        _bodies.UpdateMass(bodyRow);
    }
}

// ---------------------------------------------------------------- filtering

void ColliderTable::LayerChanged(std::size_t row, int layer) {
    // The slot keeps its own copy of the layer, and RefilterLayers selects rows by that copy.
    _slots[row].layer = layer;
    _changed = true;
    Refilter(row);
}

void ColliderTable::Refilter(std::size_t row) {
    // Box2D asks the contact filter about the fixtures' contacts at the next
    // step and pairs them anew; fixtures have no switch of their own.
    for (b2Fixture* fixture : _shapes[row].fixtures) {
        fixture->Refilter();
    }
}

void ColliderTable::Refilter(const Collider2D& collider) {
    const int row = Row(collider);
    if (row != kNoRow) {
        Refilter(static_cast<std::size_t>(row));
    }
}

void ColliderTable::RefilterLayers(int layerA, int layerB) {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // One test covers both layers, so a row is refiltered once even when layerA and layerB are
        // equal.
        if (_slots[i].layer == layerA || _slots[i].layer == layerB) {
            Refilter(i);
        }
    }
}

void ColliderTable::RefilterAll() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Refilter(i);
    }
}

} // namespace engine
