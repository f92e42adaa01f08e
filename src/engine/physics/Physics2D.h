#pragma once
// World-wide 2D physics: which layers collide, layer names, ignored collider
// pairs, gravity, and ray and circle queries. Queries see colliders where their
// transforms are now (moves since the last physics step included), hit
// triggers as well as solid colliders, and skip colliders that are switched
// off or on a layer outside the mask. A ray that starts inside a collider does
// not hit that collider.

#include "engine/Vector.h"
#include "engine/physics/LayerMask.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Collider2D;
class PhysicsSettings;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    // Surface normal at the point, facing the ray's origin.
    Vector2 normal;
    float distance = 0.0f;
    // distance / the ray's length.
    float fraction = 0.0f;
};

namespace Physics2D {

// Longer rays are cut to this length.
inline constexpr float kMaxRayDistance = 10000.0f;

// Every layer collides with every layer until told otherwise.
void SetLayerCollision(int layerA, int layerB, bool collide);
bool GetLayerCollision(int layerA, int layerB);
// Names used by LayerMask::NameToLayer and GetMask; layer 0 is "Default".
void SetLayerName(int layer, std::string name);

// Stops (or allows again) every contact between the two colliders, ending a
// running one at the next step. Both must be on active objects; the pair is
// forgotten when either leaves the world (its object is deactivated or it is
// destroyed).
void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

Vector2 Gravity();
void SetGravity(Vector2 gravity);
void ApplySettings(const PhysicsSettings& settings);

// The nearest hit within `distance` along `direction` (any length but zero).
std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance,
                                    LayerMask layerMask = LayerMask::Everything());
// Every collider hit, nearest first.
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                     LayerMask layerMask = LayerMask::Everything());
// A collider overlapping the circle, or null; when several do, the first of
// OverlapCircleAll's order.
Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask layerMask = LayerMask::Everything());
// Every collider overlapping the circle, in an order that is the same in every
// run of the same game.
std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                          LayerMask layerMask = LayerMask::Everything());
// The same into a vector the caller keeps (emptied first).
void OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask, std::vector<Collider2D*>& out);

// Brings bodies and colliders up to date with their transforms now instead of
// at the next physics step.
void SyncTransforms();

} // namespace Physics2D

} // namespace engine
