#pragma once
// The physics world: one b2World, its tables of bodies and colliders, the
// layer rules, the contact tracker, and the fixed-step system that runs them.
// Components and Physics2D reach it; game code never does. Internal to the
// physics module.
//
// Each physics step, after the components' OnPhysicsStep hooks: the world is
// brought up to date with the transforms; MovePosition/MoveRotation become
// velocities; Box2D steps; dynamic and kinematic bodies write their pose back;
// the trigger sweep finds overlaps Box2D does not pair; the callbacks run.
// Box2D runs only inside its step, so the callbacks may change anything: their
// changes apply at once, outside the step.

#include "engine/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/internal/BodyTable.h"
#include "engine/physics/internal/ColliderTable.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/LayerRules.h"
#include "engine/physics/internal/TransformSync.h"
#include "engine/physics/internal/TriggerSweep.h"

#include <box2d/box2d.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class PhysicsSettings;

class PhysicsWorld final : public System, private b2ContactFilter, private b2ContactListener {
public:
    // Created on first use, with settings/Physics.json applied when the data
    // has one; Engine::Reset() destroys it.
    static PhysicsWorld& Get();
    // Null when there is none; teardown paths use this so they create nothing.
    static PhysicsWorld* Existing();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. BodyOf is null while the component has no body in the world.
    b2Body* BodyOf(const Rigidbody2D& body) const { return _bodies.BodyOf(body); }
    void AddBody(Rigidbody2D& body);
    // The body's last velocities, for the component to keep until it comes
    // back; nothing when it was not in the world.
    std::optional<BodyTable::Velocities> RemoveBody(Rigidbody2D& body);
    void BodyTypeChanged(Rigidbody2D& body);
    void BodySimulatedChanged(Rigidbody2D& body);
    void UpdateMass(Rigidbody2D& body);
    // False while the body is not in the world.
    bool MovePosition(Rigidbody2D& body, Vector2 position);
    bool MoveRotation(Rigidbody2D& body, float degrees);

    // Colliders: switched on (or their object activated); switched off while
    // the object stays active; out of the world (object deactivated or
    // collider destroyed); outline or trigger flag changed.
    void ColliderEnabled(Collider2D& collider);
    void ColliderDisabled(Collider2D& collider);
    void ColliderLeft(Collider2D& collider);
    void ColliderChanged(Collider2D& collider, bool triggerChanged);
    Rigidbody2D* AttachedBody(const Collider2D& collider) const { return _colliders.AttachedBody(collider); }

    // Layers and pairs.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const { return _layers.Collide(layerA, layerB); }
    void SetLayerName(int layer, std::string name) { _layers.SetName(layer, std::move(name)); }
    int NameToLayer(std::string_view name) const { return _layers.NameToLayer(name); }
    const std::string& LayerName(int layer) const { return _layers.Name(layer); }
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);
    void ApplySettings(const PhysicsSettings& settings);

    // Queries.
    std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask mask);
    void OverlapCircleAll(Vector2 point, float radius, LayerMask mask, std::vector<Collider2D*>& out);

    // The first part of the physics step, also run before queries.
    void SyncTransforms() { _sync.Sync(); }
    void Run(SystemPhase phase) override;

private:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override { _tracker.Began(*contact); }
    void EndContact(b2Contact* contact) override { _tracker.Ended(*contact); }

    // Declared in the order they are made: each part reaches the ones above it.
    std::unique_ptr<b2World> _world;
    ContactTracker _tracker;
    LayerRules _layers;
    BodyTable _bodies;
    ColliderTable _colliders;
    TransformSync _sync;
    TriggerSweep _sweep;
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _stepping = false;
};

} // namespace engine
