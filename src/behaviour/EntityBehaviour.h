#pragma once
// The component that lets an entity be steered by a behaviour graph. When it
// is created it copies the graph of its EntityBehaviourData, so the entity
// has its own nodes and timers; it then runs that copy once per update (every
// frame, after every frame, or every physics step, as the data says) while a
// game is being played. Each time it is switched on (every reuse from the
// pool) the copy starts over at its root with its targets cleared.
//
// The nodes drive the entity through the state kept here: the target to
// follow or flee (a transform, or a point), the direction to drive in and the
// speed in force. A target whose object is gone or switched off counts as
// lost: the entity keeps heading for where it last stood.

#include "EntityBehaviourData.h"
#include "EntityBehaviourStateMachine.h"

#include "services/EntityKinds.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

#include <array>
#include <cstdint>

namespace engine {
class Collider2D;
class Rigidbody2D;
} // namespace engine

namespace game {

class PooledObject;

class EntityBehaviour : public engine::Component {
    ENGINE_TYPE(EntityBehaviour, engine::Component)
public:
    enum class ControlFlags : std::uint32_t { AllowBehaviourDuringTutorial = 1, DrawGizmos = 2 };
    enum class AvoidanceType { None = 0, SimpleAvoidance = 1 };
    // Declared for designers; no node reads it.
    enum class StateMotionType { NoMotion = 0, RandomMotion = 1, FollowTarget = 2, AvoidTarget = 3 };

    // One ray of the last avoidance check, for debug drawings.
    struct AvoidanceRay {
        engine::Vector2 origin;
        engine::Vector2 direction;
        float length = 0.0f;
        bool hit = false;
    };

    // The settings asset (a designer setting).
    engine::AssetRef<game::EntityBehaviourData> EntityBehaviourData;
    // The component that receives the nodes' named actions; may be empty.
    engine::Ref<PooledObject> EntityActionReceiver;

    // Run-time state the nodes read and write.
    engine::Ref<const engine::Transform> TargetTransform;
    // Unit length or zero.
    engine::Vector2 TargetDirection;
    engine::Vector3 TargetPosition;
    float CurrentMovementSpeed = 0.0f;
    engine::Ref<const engine::Transform> DefaultTargetTransform;

    // Given by the spawner once the entity is placed: a transform to follow
    // (or flee), or a point to head for.
    void Setup(EditorEntityType entityType, const engine::Transform* defaultTargetTransform);
    void Setup(EditorEntityType entityType, const engine::Vector3& targetPosition);

    const game::EntityBehaviourData* Data() const { return EntityBehaviourData.Get(); }
    engine::Rigidbody2D* Rigidbody2D() const;
    engine::Collider2D* Collider2D() const;
    game::EntityBehaviourStateMachine& StateMachine() { return _entityBehaviourStateMachine; }
    const game::EntityBehaviourStateMachine& StateMachine() const { return _entityBehaviourStateMachine; }
    EditorEntityType EntityType() const { return _entityType; }
    ControlFlags EntityControlFlags() const { return _controlFlags; }
    StateNode* CurrentBehaviourState() const { return _currentBehaviourState; }

    // Whether movement goes through the rigid body (the data asks for it and
    // the entity has one).
    bool MovesRigidbody() const;
    // The live target transform: null when there is none, or it is gone or
    // switched off.
    const engine::Transform* LiveTarget() const;
    // Where the nodes head: the live target's position, else TargetPosition.
    engine::Vector3 TargetPoint() const;
    // The target transform was lost in this run.
    bool TargetLostThisRun() const { return _targetLostThisRun; }
    // A held graph does not run (its entity is busy, say driving in); the
    // hold outlasts switching the entity off and on.
    void SetHeld(bool held) { _held = held; }
    bool Held() const { return _held; }

    // Seconds since the last run: the frame, or the physics step.
    float UpdateTime() const { return _updateTime; }

    // Nudges TargetDirection away from obstacles found by five rays ahead
    // (at +30, +15, 0, -15 and -30 degrees, `distance` long).
    void SimpleAvoidance(float distance, std::uint32_t layerMask);
    const std::array<AvoidanceRay, 5>& AvoidanceRays() const { return _avoidanceRays; }

    // Turns the entity towards `direction` by the data's rotation behaviour.
    void TurnTowards(engine::Vector2 direction);
    // Drives along `direction` at the current speed: the body's velocity, or
    // the transform moved by one update's way.
    void Advance(engine::Vector2 direction);
    // Stops the rigid body, when movement goes through it.
    void StopBody();
    // Back into the pool of its kind, through the entity's own return when it has one.
    void ReturnToPool();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;

private:
    void Run(game::EntityBehaviourData::EntityMovementBehaviour pass, float updateTime);
    bool MayRun() const;
    void TrackTarget();

    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    engine::Ref<engine::Collider2D> _collider2D;
    game::EntityBehaviourStateMachine _entityBehaviourStateMachine;
    bool _hasGraph = false;
    bool _held = false;
    EditorEntityType _entityType = EditorEntityType::Any;
    StateNode* _currentBehaviourState = nullptr;
    ControlFlags _controlFlags{};
    bool _drawGizmosWhenNotSelected = false;

    float _updateTime = 0.0f;
    bool _hadTarget = false;
    bool _targetLostThisRun = false;
    engine::Vector3 _lastTargetPosition;
    std::array<AvoidanceRay, 5> _avoidanceRays{};
};

} // namespace game
