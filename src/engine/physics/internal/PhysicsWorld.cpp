/*
 * Joins one Box2D world to the engine's components. Bodies and colliders report their changes
 * here, and the changes become rows, pending entries or refilter requests in the body and collider
 * tables. A step syncs the transforms, applies moves, runs Box2D, writes poses back, sweeps
 * triggers and dispatches callbacks, in that order; a query with valid input does only the sync
 * and then reads the world. While Box2D steps it calls back into the pair filter and the contact
 * tracker, so no body may be removed then.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/Assets.h"
#include "engine/DataError.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/FixtureOwners.h"
#include "engine/physics/internal/PhysicsQueries.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

// Sole owner of the world. It is handed out by reference so that Get can fill it and ResetPhysics
// can empty it.
std::unique_ptr<PhysicsWorld>& Instance() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

void ResetPhysics() {
    if (std::unique_ptr<PhysicsWorld>& world = Instance()) {
        // The system is unregistered before the world is destroyed, since the engine was given a
        // raw pointer to it. The next Get builds a fresh world.
        Engine::RemoveSystem(world.get());
        world.reset();
    }
}

} // namespace

// ---------------------------------------------------------------- lifetime

PhysicsWorld& PhysicsWorld::Get() {
    std::unique_ptr<PhysicsWorld>& world = Instance();
    if (!world) {
        // The pointer is set before the settings load, so a nested call to Get finds this world
        // instead of building a second one.
        world = std::make_unique<PhysicsWorld>();
        Engine::AddResetListener(&ResetPhysics);
        Engine::AddSystem(SystemPhase::PhysicsStep, 0, world.get());
        // Without the file the world keeps the constructor's gravity and the member defaults of 8
        // velocity and 3 position iterations.
        if (Assets::Exists(PhysicsSettings::kDefaultPath)) {
            try {
                world->ApplySettings(*Assets::Load<PhysicsSettings>(PhysicsSettings::kDefaultPath));
            } catch (const DataError& e) {
                Engine::Fail(e.what());
            }
        }
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return Instance().get();
}

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), _colliders(*_world, _bodies, _tracker),
      _sync(_bodies, _colliders) {
    // Box2D stores these as raw pointers, so this object must stay at one address for as long as
    // the world lives.
    _world->SetContactFilter(this);
    _world->SetContactListener(this);
    // Sleeping bodies stop updating their contacts, and teleports do not wake
    // them; the arena is small enough to keep everything awake.
    _world->SetAllowSleeping(false);
}

// The components keep no pointers into the world, so it can simply go.
PhysicsWorld::~PhysicsWorld() = default;

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    // Adding a body twice keeps the row it already has.
    if (_bodies.Row(rb) != kNoRow) {
        return;
    }
    const int row = _bodies.Add(rb, *_world);
    _colliders.PendCollidersBelow(rb);
    _bodies.UpdateMass(row);
}

std::optional<BodyTable::Velocities> PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    const int row = _bodies.Row(rb);
    if (row == kNoRow) {
        return std::nullopt;
    }
    // Box2D forbids destroying bodies while it steps; _stepping is true only around the Step call
    // in Run.
    assert(!_stepping);
    // Read before the colliders leave: a new mass moves the centre, and the
    // velocity with it.
    const BodyTable::Velocities velocities = _bodies.VelocitiesOf(row);
    // The colliders let go while the row still means this body. Remove may then fill the freed row
    // with another body and return that body's old row, so the colliders must be told: a result of
    // 3 after removing row 1 leads to BodyMoved(3, 1).
    _colliders.DetachFromBody(row);
    const int moved = _bodies.Remove(row, *_world);
    if (moved >= 0) {
        _colliders.BodyMoved(moved, row);
    }
    return velocities;
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D& rb) {
    const int row = _bodies.Row(rb);
    if (row == kNoRow) {
        return;
    }
    _bodies.SetType(row, rb.GetBodyType());
    _colliders.MarkChanged();
    // Box2D recomputes a body's mass from its fixtures when the type changes, so the mass is set
    // after the type.
    _bodies.UpdateMass(row);
}

void PhysicsWorld::BodySimulatedChanged(Rigidbody2D& rb) {
    const int row = _bodies.Row(rb);
    if (row == kNoRow) {
        return;
    }
    _bodies.SetEnabled(row, rb.Simulated());
    _colliders.MarkChanged();
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
    const int row = _bodies.Row(rb);
    if (row != kNoRow) {
        _bodies.UpdateMass(row);
    }
}

// The target becomes a velocity in ApplyMoves at the next step, so the body does not jump at once.
// False tells the caller that no body took the request.
bool PhysicsWorld::MovePosition(Rigidbody2D& rb, Vector2 position) {
    const int row = _bodies.Row(rb);
    if (row == kNoRow) {
        return false;
    }
    _bodies.MovePosition(row, position);
    return true;
}

bool PhysicsWorld::MoveRotation(Rigidbody2D& rb, float degrees) {
    const int row = _bodies.Row(rb);
    if (row == kNoRow) {
        return false;
    }
    _bodies.MoveRotation(row, degrees);
    return true;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::ColliderEnabled(Collider2D& collider) {
    _colliders.MarkChanged();
    _colliders.Refilter(collider);
    // Attached at the next step or query, once the rest of its object (a body
    // later in the component list, children) has been switched on too.
    _colliders.AddPending(collider);
}

void PhysicsWorld::ColliderDisabled(Collider2D& collider) {
    // Nothing is detached here, unlike in ColliderLeft. The fixtures may stay because
    // ShouldCollide turns down a collider that is not enabled, and the refilter makes Box2D ask
    // again about contacts it already has.
    _colliders.MarkChanged();
    _colliders.RemovePending(collider);
    _colliders.Refilter(collider);
}

void PhysicsWorld::ColliderLeft(Collider2D& collider) {
    // A collider still waiting to be attached must leave the queue as well, or the next sync would
    // handle one that is gone. Its ignored pairs end with it.
    _colliders.RemovePending(collider);
    _colliders.Detach(collider);
    _layers.ForgetIgnoresOf(collider.RefId());
}

void PhysicsWorld::ColliderChanged(Collider2D& collider, bool triggerChanged) {
    const int row = _colliders.Row(collider);
    if (row == kNoRow) {
        return;
    }
    // A new outline keeps its touches; a trigger that turns solid (or back)
    // ends them and begins anew.
    _colliders.Rebuild(static_cast<std::size_t>(row), !triggerChanged);
}

// ---------------------------------------------------------------- layers and pairs

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    // Box2D asks this for new pairs and for contacts flagged for filtering. A fixture without an
    // owner collides with nothing.
    const Collider2D* a = ColliderOf(fixtureA);
    const Collider2D* b = ColliderOf(fixtureB);
    if (a == nullptr || b == nullptr || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) {
        return false;
    }
    const int rowA = _colliders.Row(*a);
    const int rowB = _colliders.Row(*b);
    if (rowA == kNoRow || rowB == kNoRow) {
        return false; // fixtures live only while their collider is in the world
    }
    // The layers are those stored in the collider rows, not read afresh from the objects.
    return _layers.Allow(_colliders[static_cast<std::size_t>(rowA)].layer, a->RefId(),
                         _colliders[static_cast<std::size_t>(rowB)].layer, b->RefId());
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (_layers.SetCollision(layerA, layerB, collide)) {
        // Contacts that exist already keep their earlier filter answer until they are flagged, so
        // a new rule would not reach them without this.
        _colliders.RefilterLayers(layerA, layerB);
        _colliders.MarkChanged();
    }
}

void PhysicsWorld::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (&a == &b) {
        return;
    }
    // Only setting an ignore needs active objects; clearing one is allowed at any time.
    // ColliderLeft forgets the ignores of a collider whose object is deactivated, so ignores
    // belong to active objects only.
    if (ignore && (!a.Object().ActiveInHierarchy() || !b.Object().ActiveInHierarchy())) {
        Log::Warning("Physics2D.IgnoreCollision: '" + a.Object().Path() + "' and '" + b.Object().Path() +
                         "' must both be on active objects",
                     &a.Object());
        return;
    }
    if (_layers.SetIgnored(a.RefId(), b.RefId(), ignore)) {
        _colliders.Refilter(a);
        _colliders.Refilter(b);
    }
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return _layers.IsIgnored(a.RefId(), b.RefId());
}

Vector2 PhysicsWorld::Gravity() const {
    const b2Vec2 gravity = _world->GetGravity();
    return {gravity.x, gravity.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
    // A NaN or infinite value leaves the old gravity in place, also when it comes from
    // ApplySettings.
    if (!Finite(gravity)) {
        Log::Error("Physics2D.SetGravity: gravity must be finite");
        return;
    }
    _world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings) {
    SetGravity(settings.Gravity());
    // Zero or negative counts become 1, since with no iterations Box2D's solver would resolve no
    // contact.
    _velocityIterations = std::max(1, settings.VelocityIterations());
    _positionIterations = std::max(1, settings.PositionIterations());
    _layers.Apply(settings);
    _colliders.RefilterAll();
    _colliders.MarkChanged();
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  LayerMask mask) {
    // Checked before the sync, so a refused ray does not pay for one.
    if (!PhysicsQueries::ValidRay(origin, direction, distance)) {
        return std::nullopt;
    }
    SyncTransforms();
    return PhysicsQueries::Raycast(*_world, origin, direction, distance, mask);
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                   LayerMask mask) {
    if (!PhysicsQueries::ValidRay(origin, direction, distance)) {
        return {};
    }
    SyncTransforms();
    return PhysicsQueries::RaycastAll(*_world, origin, direction, distance, mask);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    std::vector<Collider2D*> out;
    OverlapCircleAll(point, radius, mask, out);
    return out;
}

void PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, LayerMask mask, std::vector<Collider2D*>& out) {
    // Emptied before the check, so an invalid circle yields no hits rather than those of the
    // caller's last query.
    out.clear();
    if (!PhysicsQueries::ValidCircle(point, radius)) {
        return;
    }
    SyncTransforms();
    PhysicsQueries::OverlapCircleAll(*_world, point, radius, mask, out);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Run(SystemPhase) {
    const float step = Time::DeltaTime();
    // Written as a negation so that a NaN step is refused too. With no time passing, neither the
    // sync nor the callbacks run.
    if (!(step > 0.0f)) {
        return;
    }
    SyncTransforms();
    _bodies.ApplyMoves(step);
    _stepping = true;
    _world->Step(step, _velocityIterations, _positionIterations);
    _stepping = false;
    _bodies.FinishMoves();
    _bodies.WriteBack();
    // The sweep feeds the same tracker as Box2D's contacts, so it must come before Dispatch for
    // its overlaps to be reported in this step. Dispatch is last because callbacks may add or
    // remove bodies and colliders, which the steps above could not bear halfway.
    _sweep.Scan(_colliders, _layers, _tracker);
    _tracker.Dispatch();
}

} // namespace engine
