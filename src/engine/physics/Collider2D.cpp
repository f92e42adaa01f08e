/*
 * Passes a collider's life cycle and setting changes on to the physics world, which also answers
 * which body the collider is attached to. Enabling goes through Get(); the other calls use
 * Existing() and do nothing when there is no world.
 */
#include "engine/physics/Collider2D.h"

#include "engine/Reflect.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

void Collider2D::Describe(TypeBuilder<Collider2D>& type) {
    type.Field("isTrigger", &Collider2D::_isTrigger).Field("offset", &Collider2D::_offset);
}
ENGINE_DEFINE_TYPE(Collider2D)

Collider2D::~Collider2D() = default;

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    const PhysicsWorld* world = PhysicsWorld::Existing();
    return world != nullptr ? world->AttachedBody(*this) : nullptr;
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) {
        return;
    }
    _isTrigger = trigger;
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        // The flag tells a trigger change (true) from the outline change that ShapeChanged reports
        // (false).
        world->ColliderChanged(*this, true);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->ColliderChanged(*this, false);
    }
}

void Collider2D::OnEnabled() {
    PhysicsWorld::Get().ColliderEnabled(*this);
}

void Collider2D::OnDisabled() {
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (world == nullptr) {
        return;
    }
    // Still enabled: the object is going inactive (or away), so the collider
    // leaves the world. Switched off: it stays, touching nothing.
    if (Enabled()) {
        world->ColliderLeft(*this);
    } else {
        world->ColliderDisabled(*this);
    }
}

void Collider2D::OnDestroyed() {
    // OnDisabled leaves a switched-off collider in the world, so it may still have to be taken out
    // here.
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->ColliderLeft(*this);
    }
}

} // namespace engine
