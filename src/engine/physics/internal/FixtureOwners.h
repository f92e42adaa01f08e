#pragma once
// What a Box2D fixture or body belongs to: fixtures carry their collider, a
// body its Rigidbody2D (null for the static body of a collider without one).

#include <box2d/box2d.h>

namespace engine {

class Collider2D;
class Rigidbody2D;

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    // Box2D 2.4 has no const access to user data.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

inline Rigidbody2D* RigidbodyOf(const b2Fixture* fixture) {
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Fixture*>(fixture)->GetBody()->GetUserData().pointer);
}

} // namespace engine
