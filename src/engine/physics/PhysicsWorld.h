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
    bool LayersAndPairAllow(int layerA, SlotId a, int layerB, SlotId b) const;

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
        Rigidbody2D* rigidbody;
        b2Body* body;
        Transform* transform;
        std::uint64_t version; // of the transform when the body last matched it
        BodyPose synced;       // the pose that matched it
        // Rows x and y of the transform's world matrix at that version
        // (m[0..3][0], then m[0..3][1]): colliders are measured against it.
        std::array<float, 8> world;
        bool badPoseReported;
    };
    struct ColliderSlot {
        Collider2D* collider;
        Transform* transform;
        const SceneObject* object;
        std::uint64_t version; // of the transform when the outline was last checked
        int layer;
        int body; // index into _bodies of the body it is attached to; -1 on a body of its own
        // The body's transform when it is the parent of this collider's: the
        // collider's transform is then left for others to bring up to date
        // (see SyncCollider), so its version no longer follows the body's moves.
        const Transform* parentBody;
        std::uint64_t parentBodyVersion;
        // Object space to body space, as [a, b, c, d, tx, ty]: x' = a x + c y + tx.
        std::array<float, 6> toBody;
        // Transform::HierarchyEpoch() when the nearest body was last looked up.
        std::uint64_t hierarchyEpoch;
    };
    // A fixture of a collider on a body that is not dynamic, with what the
    // overlap scan asks of it, so that the scan reads flat lists. Rebuilt
    // whenever a collider, body or layer changes.
    struct SweepItem {
        const b2AABB* box; // the fixture's own, kept current by Box2D
        const b2Fixture* fixture;
        const b2Body* body;
        SlotId collider;
        Ref<Rigidbody2D> rigidbody;
        int layer;
    };
    // The bounds of a sweep item, kept sorted by minX between steps, so
    // sorting again is cheap.
    struct SweepBox {
        float minX, maxX, minY, maxY;
        std::uint32_t item; // index into _sweepItems, with kSweepTrigger for triggers
    };
    static constexpr std::uint32_t kSweepTrigger = 1u << 31;

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void FlushPending();
    void AddPending(Collider2D& collider);
    void RemovePending(Collider2D& collider);
    void SyncBody(Rigidbody2D& body);
    void SyncBody(BodySlot& slot);
    static void MatchTransform(BodySlot& slot);
    void SyncCollider(std::size_t index);
    static const std::array<float, 12>& LocalMatrix(Collider2D& collider);
    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;
    void Attach(Collider2D& collider, Rigidbody2D* body);
    void Detach(Collider2D& collider);
    void BuildFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider, bool suspendContacts);
    void Refilter(Collider2D& collider);
    void RefilterAll();
    void ApplyMoves(float step);
    void FinishMoves();
    void WriteBack(BodySlot& slot);
    void ScanOverlaps();
    void RebuildSweep();
    void RemoveIgnoresOf(const Collider2D& collider);
    static IgnoredPair PairOf(SlotId a, SlotId b);
    bool IsIgnored(SlotId a, SlotId b) const;
    static bool PairLess(const IgnoredPair& x, const IgnoredPair& y);

    std::unique_ptr<b2World> _world;
    ContactTracker _tracker;
    std::vector<BodySlot> _bodies;
    std::vector<ColliderSlot> _colliders;
    std::vector<Collider2D*> _pending;
    std::array<std::uint32_t, 32> _layerCollisions;
    std::array<std::string, 32> _layerNames;
    std::vector<IgnoredPair> _ignored; // sorted by PairLess
    std::vector<SweepItem> _sweepItems;
    std::vector<SweepBox> _sweepBoxes;
    std::vector<std::uint32_t> _sweepCandidates; // scratch of ScanOverlaps
    int _sweepTriggers = 0;
    bool _sweepDirty = true;
    int _velocityIterations = 8;
    int _positionIterations = 3;
    bool _suspendContacts = false;
    bool _stepping = false;
};

} // namespace engine
