#pragma once
// The base of the 2D colliders. A collider moves with the nearest Rigidbody2D
// at or above its object; without one it gets a static body of its own. Its
// object's layer decides what it touches (Physics2D layer collisions), the
// object's scale resizes it, and a collider that is switched off takes part in
// no contact and no query until it is switched on again. Deactivating the
// object takes the collider out of the world; contacts it had end.

#include "engine/Component.h"
#include "engine/Vector.h"

#include <array>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class ShapeBuilder;
class PhysicsWorld;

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
    Rigidbody2D* AttachedRigidbody() const { return _attachedBody; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Hands the outline, in the object's local space, to the builder.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;
    // Setters of derived shapes call this after changing the outline.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    Vector2 _offset;

    // Kept by PhysicsWorld while the collider is in the world.
    Rigidbody2D* _attachedBody = nullptr;
    b2Body* _ownBody = nullptr;
    std::vector<b2Fixture*> _fixtures;
    bool _inWorld = false;
    bool _pending = false;
    int _worldIndex = -1;
    int _syncedLayer = 0;
    // For a collider right below its body: the transform's local position,
    // rotation and scale, and columns 0, 1 and 3 of the local matrix they make.
    std::array<float, 10> _localValues{};
    std::array<float, 12> _localMatrix{};
    bool _localMatrixValid = false;
};

} // namespace engine
