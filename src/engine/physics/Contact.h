#pragma once
// What a contact callback (OnTrigger…, OnCollision…) is told. The receiving
// side is `collider`: a collider on the receiving object, or one attached to
// the receiving object's body. The other… members describe the far side. The
// pointers are valid during the callback only.

#include "engine/Vector.h"

#include <array>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
    Vector2 point;
    // Unit length, pointing from the other collider towards this one: the way
    // this side is pushed.
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0.0f;
};

struct Contact {
    Collider2D* collider = nullptr;
    // This side's body; null when the collider sits on a static body of its own.
    Rigidbody2D* rigidbody = nullptr;
    Collider2D* otherCollider = nullptr;
    SceneObject* otherObject = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    bool isTrigger = false;

    // Solid collisions only: where the shapes touch (up to two points) and the
    // other body's velocity relative to this one (when the touch began, for a
    // begin; now, for a stay). Triggers and ends have no points.
    int pointCount = 0;
    std::array<ContactPoint2D, 2> points{};
    Vector2 relativeVelocity;
};

} // namespace engine
