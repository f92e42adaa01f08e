#pragma once
// The physics world: one b2World, the bodies and colliders in it, the layer
// rules and ignored pairs, and the fixed-step system. Internal to the physics
// module; components and Physics2D reach it, game code never does.
//
// Each physics step, after the components' OnPhysicsStep hooks:
//   1. colliders waiting to join are attached to their bodies; bodies whose
//      transforms moved are teleported; colliders whose transforms changed
//      relative to their body (scale, offset, re-parenting) are rebuilt;
//   2. MovePosition/MoveRotation become velocities for this step;
//   3. Box2D steps;
//   4. dynamic and kinematic bodies write their pose back into their transforms;
//   5. trigger overlaps between bodies that are not dynamic are scanned;
//   6. begin / stay / end callbacks are delivered.
// Box2D only runs inside step 3, so the callbacks of step 6 may change
// anything: their changes apply at once, outside the step.

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Vector.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class PhysicsSettings;
class SceneObject;
class Transform;

// Where a body stands: world position and the angle of its x axis.
struct BodyPose {
    Vector2 position;
    float angle = 0.0f; // radians
    float cos = 1.0f;
    float sin = 0.0f;
    bool finite = true;
};

class PhysicsWorld final : public System, private b2ContactFilter, private b2ContactListener {
public:
    // Created on first use, with settings/Physics.json applied when the data
    // has one; Engine::Reset() destroys it.
    static PhysicsWorld& Get();
    // Null when there is none; teardown paths use this so they create nothing.
    static PhysicsWorld* Existing();
    static Collider2D* ColliderOf(const b2Fixture* fixture) {
        // Box2D 2.4 has no const access to user data.
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies.
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void BodyTypeChanged(Rigidbody2D& body);
    void BodySimulatedChanged(Rigidbody2D& body);
    void UpdateMass(Rigidbody2D& body);

    // Colliders: switched on (or their object activated); switched off while
    // the object stays active; out of the world (object deactivated or
    // collider destroyed); outline or trigger flag changed.
    void ColliderEnabled(Collider2D& collider);
    void ColliderDisabled(Collider2D& collider);
    void ColliderLeft(Collider2D& collider);
    void ColliderChanged(Collider2D& collider, bool triggerChanged);

    // Layers and pairs.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    void SetLayerName(int layer, std::string name);
    int NameToLayer(std::string_view name) const;
    const std::string& LayerName(int layer) const;
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
    bool CanTouch(const Collider2D& a, const Collider2D& b) const;
    bool LayersAndPairAllow(const Collider2D& a, const Collider2D& b) const;

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);
    void ApplySettings(const PhysicsSettings& settings);

    // Queries.
    std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask mask);

    // Steps 1 of the physics step, also run before queries.
    void SyncTransforms();
    void Run(SystemPhase phase) override;

private:
    struct IgnoredPair {
        SlotId low, high; // low.index < high.index
    };
    struct BodySlot {
        Rigidbody2D* body;
        const Transform* transform;
        std::uint64_t version; // of the transform when the body last matched it
    };
    struct ColliderSlot {
        Collider2D* collider;
        const Transform* transform;
        const SceneObject* object;
        std::uint64_t version; // of the transform when the outline was last checked
        int layer;
    };
    // A fixture of a collider on a body that is not dynamic, for the overlap
    // scan; kept sorted by minX between steps, so sorting again is cheap.
    struct SweepEntry {
        float minX, maxX, minY, maxY;
        b2Fixture* fixture;
        Collider2D* collider;
        const b2Body* body;
        bool trigger;
    };

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void FlushPending();
    void AddPending(Collider2D& collider);
    void RemovePending(Collider2D& collider);
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider);
    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;
    void Attach(Collider2D& collider, Rigidbody2D* body);
    void Detach(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider, bool suspendContacts);
    void Refilter(Collider2D& collider);
    void RefilterAll();
    void ApplyMoves(float step);
    void FinishMoves();
    void WriteBack(Rigidbody2D& body);
    void ScanOverlaps();
    void RebuildSweep();
    void RemoveIgnoresOf(const Collider2D& collider);
    static BodyPose SyncedPose(const Rigidbody2D& body);
    static void StoreSynced(Rigidbody2D& body, const BodyPose& pose);
    static IgnoredPair PairOf(const Collider2D& a, const Collider2D& b);
    static bool PairLess(const IgnoredPair& x, const IgnoredPair& y);

    std::unique_ptr<b2World> _world;
    ContactTracker _tracker;
    std::vector<BodySlot> _bodies;
    std::vector<ColliderSlot> _colliders;
    std::vector<Collider2D*> _pending;
    std::array<std::uint32_t, 32> _layerCollisions;
    std::array<std::string, 32> _layerNames;
    std::vector<IgnoredPair> _ignored; // sorted by PairLess
    std::vector<SweepEntry> _sweep;
    int _sweepTriggers = 0;
    bool _sweepDirty = true;
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _suspendContacts = false;
    bool _stepping = false;
};

} // namespace engine
