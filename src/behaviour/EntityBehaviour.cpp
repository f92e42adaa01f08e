/*
 * Runs an entity's own copy of a behaviour graph and carries out the moves asked of it. Three
 * update hooks each call Run with their own pass, and Run goes on only for the pass named by the
 * data; it then stores the update time, refreshes the target and updates the graph, in that order,
 * since the later steps read what the earlier ones set. Targets, direction and speed are members
 * shared between the graph and the moving methods. OnEnabled clears them, so Setup has to come
 * after it.
 */
#include "EntityBehaviour.h"

#include "flow/AssetController.h"
#include "flow/WorldController.h"
#include "services/EntityAsset.h"
#include "services/PoolController.h"
#include "services/PooledObject.h"

#include "engine/MathUtil.h"
#include "engine/Quaternion.h"
#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace game {

namespace {

using Movement = EntityBehaviourData::EntityMovementBehaviour;
using Rotation = EntityBehaviourData::EntityRotationBehaviour;

// Degrees from the heading, positive being anticlockwise and so to the left. The order is that of
// AvoidanceTurn's parameters and must stay so, because hits are passed on by index.
constexpr std::array<float, 5> kRayAngles{30.0f, 15.0f, 0.0f, -15.0f, -30.0f};

engine::Vector2 Rotated(engine::Vector2 v, float degrees) {
    const float radians = degrees * engine::Mathf::kDeg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

// Which way to nudge the heading, from the five rays (far left, left,
// centre, right, far right): away from the side with obstacles.
float AvoidanceTurn(bool farLeft, bool left, bool centre, bool right, bool farRight) {
    // The result is in degrees for one call: negative turns right, away from the left side. A hit
    // on the left ray alone gives -1, on the left and centre rays -1, and on far left, left and
    // centre -2.
    if (left && right) {
        return farLeft ? -2.0f : (farRight ? 2.0f : 0.0f);
    }
    if (centre) {
        if (left) {
            return farLeft ? -2.0f : -1.0f;
        }
        if (right) {
            return farRight ? 2.0f : 1.0f;
        }
        // A wall straight ahead with both sides open still needs a way round.
        return farLeft ? -2.0f : 2.0f;
    }
    if (left) {
        return -1.0f;
    }
    if (right) {
        return 1.0f;
    }
    // Only the outer rays can still have hit here; when both did, the far left one decides.
    return farLeft ? -2.0f : (farRight ? 2.0f : 0.0f);
}

} // namespace

void EntityBehaviour::Describe(engine::TypeBuilder<EntityBehaviour>& type) {
    type.Field("EntityBehaviourData", &EntityBehaviour::EntityBehaviourData)
        .Field("EntityActionReceiver", &EntityBehaviour::EntityActionReceiver)
        .Field("_controlFlags", &EntityBehaviour::_controlFlags)
        .Field("_drawGizmosWhenNotSelected", &EntityBehaviour::_drawGizmosWhenNotSelected);
}
ENGINE_DEFINE_TYPE(EntityBehaviour)

void EntityBehaviour::OnCreated() {
    // Without data at creation _hasGraph stays false, and Run does nothing for this component even
    // if data is assigned later.
    const game::EntityBehaviourData* data = Data();
    _collider2D = GetComponent<engine::Collider2D>();
    if (data == nullptr) {
        return;
    }
    if (data->UseRigidbody) {
        _rigidbody2D = GetComponent<engine::Rigidbody2D>();
    }
    // The copy gives each entity its own nodes and timers; the asset's graph remains the design
    // that OnEnabled restores from.
    _entityBehaviourStateMachine = data->EntityBehaviourStateMachine().Clone();
    _hasGraph = true;
}

// Every reuse from the pool is a new entity: its copy of the graph is put
// back as designed (every node stopped) and starts at the root, with no
// target until the spawner gives one.
void EntityBehaviour::OnEnabled() {
    if (_hasGraph) {
        _entityBehaviourStateMachine.RestoreFrom(Data()->EntityBehaviourStateMachine());
    }
    _currentBehaviourState = nullptr;
    TargetTransform.Reset();
    DefaultTargetTransform.Reset();
    TargetDirection = {};
    // Until Setup names a goal, TargetPoint answers the place where the entity stood when it was
    // switched on.
    TargetPosition = GetTransform().Position();
    CurrentMovementSpeed = 0.0f;
    // If this stayed true, the first run of the new life would take the missing target for a loss
    // and overwrite TargetPosition with a place from the previous life.
    _hadTarget = false;
    _targetLostThisRun = false;
    _avoidanceRays = {};
}

void EntityBehaviour::Setup(EditorEntityType entityType, const engine::Transform* defaultTargetTransform) {
    _entityType = entityType;
    // A reused body may still carry the velocity of its last life.
    StopBody();
    DefaultTargetTransform = defaultTargetTransform;
    TargetTransform = defaultTargetTransform;
}

void EntityBehaviour::Setup(EditorEntityType entityType, const engine::Vector3& targetPosition) {
    _entityType = entityType;
    StopBody();
    DefaultTargetTransform = WorldController::Links().PlayerTransform();
    // A live target transform takes precedence over TargetPosition in TargetPoint, so it is
    // cleared to let the given point count. The player is kept only as the default target.
    TargetTransform.Reset();
    TargetPosition = targetPosition;
}

engine::Rigidbody2D* EntityBehaviour::Rigidbody2D() const { return _rigidbody2D.Get(); }
engine::Collider2D* EntityBehaviour::Collider2D() const { return _collider2D.Get(); }

// The data's wish alone is not enough: an entity without a rigid body is moved through its
// transform instead.
bool EntityBehaviour::MovesRigidbody() const {
    const game::EntityBehaviourData* data = Data();
    return data != nullptr && data->UseRigidbody && _rigidbody2D.Get() != nullptr;
}

// ------------------------------------------------------------------ runs

void EntityBehaviour::OnFrame() { Run(Movement::EveryFrame, engine::Time::DeltaTime()); }
void EntityBehaviour::OnAfterFrame() { Run(Movement::AfterEveryFrame, engine::Time::DeltaTime()); }
void EntityBehaviour::OnPhysicsStep() { Run(Movement::EveryPhysicsStep, engine::Time::DeltaTime()); }

// Only a game being played moves entities (a scene without the game's state
// machine, such as a picture sheet, never does).
bool EntityBehaviour::MayRun() const {
    const WorldController* world = WorldController::Instance();
    if (world == nullptr) {
        return false;
    }
    // The flag lets an entity move during the tutorial as well; without it the tutorial counts
    // only if the world also reports the game as playing.
    const bool tutorial =
        (static_cast<std::uint32_t>(_controlFlags) &
         static_cast<std::uint32_t>(ControlFlags::AllowBehaviourDuringTutorial)) != 0 &&
        world->GameTutorial();
    return world->GamePlaying() || tutorial;
}

void EntityBehaviour::Run(Movement pass, float updateTime) {
    const game::EntityBehaviourData* data = Data();
    if (!_hasGraph || _held || data == nullptr || data->MovementBehaviour != pass || !MayRun()) {
        return;
    }
    // Set before the graph runs, because turning, moving and the speed ramps all scale by it.
    _updateTime = updateTime;
    TrackTarget();
    _currentBehaviourState = _entityBehaviourStateMachine.OnUpdate(*this);
}

const engine::Transform* EntityBehaviour::LiveTarget() const {
    const engine::Transform* target = TargetTransform.Get();
    // A pooled object is switched off rather than destroyed, so its transform can still exist; the
    // check on the active state makes it count as gone.
    return target != nullptr && target->Object().ActiveInHierarchy() ? target : nullptr;
}

engine::Vector3 EntityBehaviour::TargetPoint() const {
    const engine::Transform* target = LiveTarget();
    return target != nullptr ? target->Position() : TargetPosition;
}

// Reports a loss for a single run. A target last seen at (3, 4) and then switched off sets
// TargetPosition to (3, 4) and the flag to true; the next run clears the flag while the entity
// still heads for (3, 4).
void EntityBehaviour::TrackTarget() {
    _targetLostThisRun = false;
    if (const engine::Transform* target = LiveTarget()) {
        _hadTarget = true;
        _lastTargetPosition = target->Position();
        return;
    }
    // The second condition covers a target that was set but not live in any run: it is dropped
    // without being reported as lost, and TargetPosition is kept because there is no last
    // sighting.
    if (_hadTarget || !TargetTransform.IsNull()) {
        // Gone, or back in its pool: head for where it was last seen.
        if (_hadTarget) {
            TargetPosition = _lastTargetPosition;
        }
        // Dropping the reference keeps the entity from chasing the same object when its pool hands
        // it out again.
        TargetTransform.Reset();
        _targetLostThisRun = _hadTarget;
        _hadTarget = false;
    }
}

// ------------------------------------------------------------------ moving

void EntityBehaviour::SimpleAvoidance(float distance, std::uint32_t layerMask) {
    const engine::Vector2 origin = Flat(GetTransform().Position());
    std::array<bool, 5> hits{};
    for (std::size_t i = 0; i < kRayAngles.size(); ++i) {
        const engine::Vector2 direction = Rotated(TargetDirection, kRayAngles[i]);
        // With no heading there is nothing to cast along; the rays count as clear and the
        // direction stays zero.
        hits[i] = direction.SqrMagnitude() > 0.0f &&
                  engine::Physics2D::Raycast(origin, direction, distance, engine::LayerMask(layerMask)).has_value();
        _avoidanceRays[i] = {origin, direction, distance, hits[i]};
    }
    const float turn = AvoidanceTurn(hits[0], hits[1], hits[2], hits[3], hits[4]);
    if (turn != 0.0f) {
        // Normalizing keeps rounding errors from adding up over many small turns, as
        // TargetDirection has to be of unit length or zero.
        TargetDirection = Rotated(TargetDirection, turn).Normalized();
    }
}

void EntityBehaviour::TurnTowards(engine::Vector2 direction) {
    const game::EntityBehaviourData* data = Data();
    // The limit is on the squared length, so directions shorter than 0.00001 are ignored and the
    // entity keeps its rotation.
    if (data == nullptr || direction.SqrMagnitude() < 1e-10f) {
        return;
    }
    engine::Transform& transform = GetTransform();
    switch (data->RotationBehaviour) {
    case Rotation::NoRotation:
        return;
    case Rotation::SnapRotationToMatchDirection:
        // Looking along the forward axis with the direction as up turns the entity in the plane,
        // so that its up side is its front.
        transform.SetRotation(
            engine::Quaternion::LookRotation(engine::Vector3::Forward(), {direction.x, direction.y, 0.0f}));
        return;
    case Rotation::RotateOverTime: {
        const engine::Vector3 up = transform.Up();
        const float current = engine::Vector2::SignedAngle({0.0f, 1.0f}, {up.x, up.y});
        const float goal = engine::Vector2::SignedAngle({0.0f, 1.0f}, direction);
        const float difference = engine::Mathf::DeltaAngle(current, goal);
        const float step = data->TurnRateInDegreesPerSecond * _updateTime;
        // The last step lands on the goal instead of swinging past it. With a step of 5 degrees
        // and a goal of 40, an entity at 10 turns to 15, and one at 38 turns to exactly 40.
        const float angle = std::abs(difference) < step ? goal : current + (difference > 0.0f ? step : -step);
        transform.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
        return;
    }
    }
}

void EntityBehaviour::Advance(engine::Vector2 direction) {
    if (MovesRigidbody()) {
        // A velocity is a rate, so the update time is left out here; the physics applies it over
        // its own steps.
        _rigidbody2D->SetVelocity(direction * CurrentMovementSpeed);
        return;
    }
    engine::Transform& transform = GetTransform();
    // At a speed of 20 and an update of 0.02 seconds, a unit direction moves the entity by 0.4.
    // Depth is unchanged.
    const engine::Vector2 step = direction * (CurrentMovementSpeed * _updateTime);
    transform.SetPosition(transform.Position() + engine::Vector3(step.x, step.y, 0.0f));
}

void EntityBehaviour::StopBody() {
    if (MovesRigidbody()) {
        _rigidbody2D->SetVelocity({0.0f, 0.0f});
    }
}

// The entity's own return does its bookkeeping (a bot's counters, a coin's
// state) before its pool takes it back; an entity without one goes straight
// to the pool of its kind.
void EntityBehaviour::ReturnToPool() {
    if (PooledObject* pooled = Object().GetComponent<PooledObject>()) {
        pooled->ReturnToPool();
        return;
    }
    PoolType::ObjectType pool = PoolType::ObjectType::Unassigned;
    const AssetController* assets = AssetController::Instance();
    const EntityAsset* entities = assets != nullptr ? assets->EntityAsset.Get() : nullptr;
    // An entry in the entity asset decides the pool, even if it says Unassigned; the built-in kind
    // is asked only when there is no entry.
    if (const EntityData* data = entities != nullptr ? entities->EntityDataDictionary.Find(_entityType) : nullptr) {
        pool = data->ObjectType;
    } else if (const EntityKind* kind = FindEntityKind(_entityType)) {
        pool = kind->pool;
    }
    // Without a pool controller or an assigned pool the entity simply stays as it is.
    if (PoolController* pools = PoolController::Instance(); pools != nullptr && pool != PoolType::ObjectType::Unassigned) {
        pools->ReturnPooledObject(pool, &Object());
    }
}

} // namespace game
