#pragma once
// Ray casts and circle overlaps over a Box2D world, by layer mask. The caller
// brings the world up to date with the transforms first. Internal to the
// physics module.

#include "engine/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

#include <optional>
#include <vector>

class b2World;

namespace engine {

class Collider2D;

namespace PhysicsQueries {

std::optional<RaycastHit2D> Raycast(const b2World& world, Vector2 origin, Vector2 direction, float distance,
                                    LayerMask mask);
std::vector<RaycastHit2D> RaycastAll(const b2World& world, Vector2 origin, Vector2 direction, float distance,
                                     LayerMask mask);
// Into `out` (emptied first).
void OverlapCircleAll(const b2World& world, Vector2 point, float radius, LayerMask mask,
                      std::vector<Collider2D*>& out);
// Whether the query can ask Box2D at all (Box2D asserts on rays of no length).
bool ValidRay(Vector2 origin, Vector2 direction, float distance);
bool ValidCircle(Vector2 point, float radius);

} // namespace PhysicsQueries

} // namespace engine
