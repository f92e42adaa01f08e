#pragma once
// The base of the 2D colliders. A collider moves with the nearest Rigidbody2D
// at or above its object; without one it gets a static body of its own. Its
// object's layer decides what it touches (Physics2D layer collisions), the
// object's scale resizes it, and a collider that is switched off takes part in
// no contact and no query until it is switched on again. Deactivating the
// object takes the collider out of the world; contacts it had end.

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
    ENGINE_TYPE(Collider2D, Component)
public:
    ~Collider2D() override;

    // A trigger reports OnTrigger… contacts and pushes nothing; a solid
    // collider reports OnCollision… contacts.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the object's local space.
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset);

    // The Rigidbody2D the collider moves with; null while it sits on a static
    // body of its own or is not in the world.
    Rigidbody2D* AttachedRigidbody() const;

    // The physics world calls this when it makes the collider's fixtures.
    void AddShapes(ShapeBuilder& builder) const { BuildShapes(builder); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Hands the outline, in the object's local space, to the builder.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    // Setters of derived shapes call this after changing the outline.
    void ShapeChanged();

private:
    bool _isTrigger = false;
    Vector2 _offset;
};

} // namespace engine
