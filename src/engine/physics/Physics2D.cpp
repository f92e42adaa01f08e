/*
 * Forwards free functions to the one PhysicsWorld, so game code needs no access to the world
 * itself. The first call to Get() creates the world and applies the default settings file if there
 * is one, so even a plain getter can trigger that load. Colliders arrive here as pointers and go
 * on as references, which is why null is handled at this level.
 */
#include "engine/physics/Physics2D.h"

#include "engine/Log.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine::Physics2D {

void SetLayerCollision(int layerA, int layerB, bool collide) {
    // The setting is symmetric: the world updates the rows of both layers, so the argument order
    // does not matter.
    PhysicsWorld::Get().SetLayerCollision(layerA, layerB, collide);
}

bool GetLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetLayerCollision(layerA, layerB);
}

void SetLayerName(int layer, std::string name) {
    PhysicsWorld::Get().SetLayerName(layer, std::move(name));
}

void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (a == nullptr || b == nullptr) {
        Log::Error("Physics2D.IgnoreCollision: a collider is missing");
        return;
    }
    PhysicsWorld::Get().IgnoreCollision(*a, *b, ignore);
}

bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    // A null collider answers false before the world is asked.
    return a != nullptr && b != nullptr && PhysicsWorld::Get().IsIgnored(*a, *b);
}

Vector2 Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void SetGravity(Vector2 gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

void ApplySettings(const PhysicsSettings& settings) {
    // Replaces gravity, iteration counts, all layer names and the whole layer collision table, so
    // earlier SetLayerName and SetLayerCollision calls are lost. Ignored collider pairs stay.
    PhysicsWorld::Get().ApplySettings(settings);
}

std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
    // Only the heading of the direction counts: (3, 4) with distance 10 is scaled by 10 / 5 and
    // ends at origin + (6, 8). A zero direction or a distance of 0 or less gives no hit.
    return PhysicsWorld::Get().Raycast(origin, direction, distance, layerMask);
}

std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask layerMask) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, distance, layerMask);
}

Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask layerMask) {
    // Kept from one query to the next: spawn places ask this many times a game.
    static std::vector<Collider2D*> found;
    PhysicsWorld::Get().OverlapCircleAll(point, radius, layerMask, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask) {
    // A negative or non-finite radius gives an empty list.
    return PhysicsWorld::Get().OverlapCircleAll(point, radius, layerMask);
}

void OverlapCircleAll(Vector2 point, float radius, LayerMask layerMask, std::vector<Collider2D*>& out) {
    PhysicsWorld::Get().OverlapCircleAll(point, radius, layerMask, out);
}

void SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

} // namespace engine::Physics2D
