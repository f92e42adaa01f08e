#pragma once
// The world's colliders: one row per collider in the world, with the body it
// moves with, the map from its object's space into that body's space, and its
// fixtures; and the colliders waiting to join at the next step or query.
// Rows are kept packed (the last one fills a hole). Internal to the physics
// module.

#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/Pose.h"
#include "engine/physics/internal/SlotLinks.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class BodyTable;
class ContactTracker;
class SceneObject;
class Transform;

// What the transform sync asks of a collider, kept together so that the
// common case (nothing changed) reads little memory.
struct ColliderSlot {
    Collider2D* collider = nullptr;
    Transform* transform = nullptr;
    const SceneObject* object = nullptr;
    std::uint64_t version = 0; // of the transform when the outline was last checked
    int layer = 0;             // the object's layer as the world last saw it
    int body = -1;             // its body's row; -1 on a static body of its own
    // The other colliders on the same body, as a list through the rows.
    int previousOnBody = -1;
    int nextOnBody = -1;
    // The body's transform when it is the parent of this collider's: the
    // collider's transform is then left for others to bring up to date, so
    // its version no longer follows the body's moves.
    const Transform* parentBody = nullptr;
    std::uint64_t parentBodyVersion = 0;
    PlanarMatrix toBody{}; // object space to body space
    // Transform::HierarchyEpoch() when the nearest body was last looked up.
    std::uint64_t hierarchyEpoch = 0;
};

// The Box2D side of a collider, beside its slot.
struct ColliderShapes {
    b2Body* ownBody = nullptr; // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures;
    LocalColumns local; // for a collider right below its body
};

class ColliderTable {
public:
    ColliderTable(b2World& world, BodyTable& bodies, ContactTracker& tracker);

    int Row(const Collider2D& collider) const { return _links.Get(collider.RefId()).row; }
    bool InWorld(const Collider2D& collider) const { return Row(collider) != kNoRow; }
    std::size_t Count() const { return _slots.size(); }
    ColliderSlot& operator[](std::size_t row) { return _slots[row]; }
    const ColliderSlot& operator[](std::size_t row) const { return _slots[row]; }
    ColliderShapes& Shapes(std::size_t row) { return _shapes[row]; }
    const ColliderShapes& Shapes(std::size_t row) const { return _shapes[row]; }
    // Null for a collider on its own static body or out of the world.
    Rigidbody2D* AttachedBody(const Collider2D& collider) const;
    Rigidbody2D* AttachedBody(const ColliderSlot& slot) const;

    // Joins (or moves to another body) at the next FlushPending.
    void AddPending(Collider2D& collider);
    void RemovePending(Collider2D& collider);
    void FlushPending();
    // The nearest Rigidbody2D in the world at or above the collider's object.
    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;

    void Detach(Collider2D& collider);
    // A body joined: colliders at or below its object move over to it.
    void PendCollidersBelow(const Rigidbody2D& body);
    // A body leaves: its colliders leave with it, and those still switched on
    // wait to join the next body up (or a static body of their own).
    void DetachFromBody(int bodyRow);
    // The body at row `from` now sits at row `to`.
    void BodyMoved(int from, int to);

    // New fixtures for a new outline or trigger flag; `keepTouches` carries
    // running touches over to the new fixtures.
    void Rebuild(std::size_t row, bool keepTouches);
    void LayerChanged(std::size_t row, int layer);
    // Box2D asks the contact filter again about the collider's contacts.
    void Refilter(const Collider2D& collider);
    void RefilterLayers(int layerA, int layerB);
    void RefilterAll();

    // Whether fixtures, switches, layers or body types changed since the
    // last call, so that the trigger sweep's list is out of date.
    void MarkChanged() { _changed = true; }
    bool TakeChanged() {
        const bool changed = _changed;
        _changed = false;
        return changed;
    }
    // Rows that got new fixtures for a new outline since the list was last
    // taken, while nothing else changed: as many fixtures as before, on the
    // same body, with the same switches. Bots and coins that scale as they
    // come and go do this every step; the sweep swaps their fixtures in
    // place rather than listing every collider again.
    const std::vector<std::size_t>& Reshaped() const { return _reshaped; }
    void ClearReshaped() { _reshaped.clear(); }

private:
    void Attach(Collider2D& collider, Rigidbody2D* body);
    void DetachRow(std::size_t row);
    void BuildFixtures(std::size_t row);
    void DestroyFixtures(std::size_t row, bool suspendContacts);
    void Refilter(std::size_t row);
    void UpdateMassOf(int bodyRow);
    void LinkToBody(std::size_t row);
    void UnlinkFromBody(std::size_t row);
    // Row `row` now holds what was at another row: its neighbours follow it.
    void Relink(std::size_t row);

    b2World& _world;
    BodyTable& _bodies;
    ContactTracker& _tracker;
    std::vector<ColliderSlot> _slots;
    std::vector<ColliderShapes> _shapes; // beside _slots, row for row
    // Fixture lists of colliders that left, kept for the next that joins.
    std::vector<std::vector<b2Fixture*>> _spareFixtureLists;
    std::vector<Collider2D*> _pending;   // null where one was taken back
    std::vector<int> _firstOnBody;       // by body row: the first of its colliders' rows, or -1
    std::vector<const Transform*> _walk; // scratch of PendCollidersBelow
    std::vector<std::size_t> _below;     // scratch of PendCollidersBelow
    struct Link {
        int row = kNoRow;
        int pending = kNoRow; // its place in _pending
    };
    SlotLinks<Link> _links;
    bool _changed = true;
    std::vector<std::size_t> _reshaped;
};

} // namespace engine
