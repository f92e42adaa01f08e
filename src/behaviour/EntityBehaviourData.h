#pragma once
// The behaviour of one kind of entity, shared by every entity of that kind:
// the graph as designed and the settings all its nodes move by (which update
// pass runs it, rigid body or transform, how it turns, and which target the
// spawner gives it). Checked when it loads (BehaviourGraphChecks.h).

#include "EntityBehaviourStateMachine.h"

#include "services/SpawnEnums.h"

#include "engine/Assets.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

#include <string>

namespace game {

class EntityBehaviourData : public engine::Asset {
    ENGINE_TYPE(EntityBehaviourData, engine::Asset)
public:
    enum class EntityMovementBehaviour { EveryFrame = 0, AfterEveryFrame = 1, EveryPhysicsStep = 2 };
    enum class EntityRotationBehaviour { NoRotation = 0, RotateOverTime = 1, SnapRotationToMatchDirection = 2 };
    enum class TargetTransformType { Player = 0, Transform = 1, SpawnPoint = 2, Position = 3 };

    std::string EntityBehaviourName;
    EntityMovementBehaviour MovementBehaviour = EntityMovementBehaviour::EveryFrame;
    // Drive through the body's velocity (true) or by moving the transform.
    bool UseRigidbody = true;
    EntityRotationBehaviour RotationBehaviour = EntityRotationBehaviour::NoRotation;
    float TurnRateInDegreesPerSecond = 15.0f;
    // Designer settings that no movement reads.
    bool RotationDampensMovement = false;
    float RotationDampenReleaseThreshold = 0.1f;
    float MovementDampingRatio = 0.0f;
    // What the spawner gives an entity as its target.
    TargetTransformType TargetPositionType = TargetTransformType::Player;
    game::SpawnPointType SpawnPointType = game::SpawnPointType::SpawnPoint1;
    // A file cannot name a scene object, so this stays empty in data: a
    // Transform target then means none, and the entity holds where it was put.
    engine::Ref<engine::Transform> TargetTransform;
    engine::Vector2 TargetPosition{0.0f, 0.0f};

    const game::EntityBehaviourStateMachine& EntityBehaviourStateMachine() const {
        return _entityBehaviourStateMachine;
    }
    game::EntityBehaviourStateMachine& EditableStateMachine() { return _entityBehaviourStateMachine; }

    void OnLoaded() override;

private:
    game::EntityBehaviourStateMachine _entityBehaviourStateMachine;
};

} // namespace game
