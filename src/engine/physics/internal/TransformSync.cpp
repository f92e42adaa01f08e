#include "engine/physics/internal/TransformSync.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/physics/internal/BodyTable.h"
#include "engine/physics/internal/ColliderTable.h"

#include <box2d/box2d.h>

namespace engine {

void TransformSync::Sync() {
    _colliders.FlushPending();
    _bodies.SyncMoved();
    for (std::size_t row = 0; row < _colliders.Count(); ++row) {
        const ColliderSlot& slot = _colliders[row];
        if (slot.object->Layer() != slot.layer || slot.transform->Version() != slot.version ||
            (slot.parentBody != nullptr && slot.parentBody->Version() != slot.parentBodyVersion)) {
            SyncCollider(row);
        }
    }
    _colliders.FlushPending(); // colliders re-parented under another body
}

void TransformSync::SyncCollider(std::size_t row) {
    // What the common case (a collider whose body moved) asks about sits in
    // the slot tables rather than in the components.
    ColliderSlot& slot = _colliders[row];
    Collider2D& collider = *slot.collider;
    if (slot.object->Layer() != slot.layer) {
        _colliders.LayerChanged(row, slot.object->Layer());
    }
    Transform& transform = *slot.transform;
    if (transform.Version() == slot.version &&
        (slot.parentBody == nullptr || slot.parentBody->Version() == slot.parentBodyVersion)) {
        return;
    }
    // The nearest body only changes without notice when the collider (or an
    // object above it) is re-parented; a body that comes or goes says so. A
    // collider on its body's object or right below it has nothing in between
    // to look at.
    const BodySlot* body = slot.body >= 0 ? &_bodies[static_cast<std::size_t>(slot.body)] : nullptr;
    const bool onBodyObject = body != nullptr && body->transform == &transform;
    const bool belowBody = body != nullptr && transform.Parent() == body->transform;
    if (!onBodyObject && !belowBody && slot.hierarchyEpoch != Transform::HierarchyEpoch()) {
        if (_colliders.FindBodyFor(collider) != _colliders.AttachedBody(slot)) {
            _colliders.AddPending(collider); // re-parented under another body
            return;
        }
        slot.hierarchyEpoch = Transform::HierarchyEpoch();
    }
    ColliderShapes& shapes = _colliders.Shapes(row);
    PlanarMatrix toBody;
    slot.parentBody = nullptr;
    if (body == nullptr) {
        const BodyPose bodyPose = PoseOf(transform);
        if (!bodyPose.finite) {
            slot.version = transform.Version();
            return;
        }
        b2Body* own = shapes.ownBody;
        const b2Vec2 at = own->GetPosition();
        if (at.x != bodyPose.position.x || at.y != bodyPose.position.y || own->GetAngle() != bodyPose.angle) {
            own->SetTransform(b2Vec2(bodyPose.position.x, bodyPose.position.y), bodyPose.angle);
        }
        toBody = RelativeAffine(transform, bodyPose);
    } else if (onBodyObject) {
        // The body's slot holds the world matrix its pose was taken from.
        toBody = RelativeAffine(PlanarPartOfRows(body->world), body->synced);
    } else if (belowBody) {
        // Every move of the body reaches this collider, and nearly always
        // leaves it where it was on the body; its world matrix comes from the
        // body's and its own local one, which stays the same between changes.
        toBody = RelativeAffine(PlanarPartOfProduct(body->world, LocalColumnsOf(transform, shapes.local)),
                                body->synced);
        slot.parentBody = body->transform;
        slot.parentBodyVersion = body->version;
    } else {
        toBody = RelativeAffine(transform, body->synced);
    }
    slot.version = transform.Version();
    if (NearlyEqual(toBody, slot.toBody)) {
        return;
    }
    // Scaled, or moved relative to its body: same collider, new outline.
    slot.toBody = toBody;
    _colliders.Rebuild(row, true);
}

} // namespace engine
