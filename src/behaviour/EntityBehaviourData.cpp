/*
 * Names the fields a behaviour asset has in data and completes the asset once it is loaded.
 * OnLoaded links the graph's nodes and then checks the whole asset, so a bad setting raises an
 * error at load, before an entity runs on it.
 */
#include "EntityBehaviourData.h"

#include "BehaviourGraphChecks.h"

#include "engine/Reflect.h"

namespace game {

void EntityBehaviourData::Describe(engine::TypeBuilder<EntityBehaviourData>& type) {
    type.Field("EntityBehaviourName", &EntityBehaviourData::EntityBehaviourName)
        .Field("_entityBehaviourStateMachine", &EntityBehaviourData::_entityBehaviourStateMachine)
        .Field("MovementBehaviour", &EntityBehaviourData::MovementBehaviour)
        .Field("UseRigidbody", &EntityBehaviourData::UseRigidbody)
        .Field("RotationBehaviour", &EntityBehaviourData::RotationBehaviour)
        .Field("TurnRateInDegreesPerSecond", &EntityBehaviourData::TurnRateInDegreesPerSecond)
        .Field("RotationDampensMovement", &EntityBehaviourData::RotationDampensMovement)
        .Field("RotationDampenReleaseThreshold", &EntityBehaviourData::RotationDampenReleaseThreshold)
        .Field("MovementDampingRatio", &EntityBehaviourData::MovementDampingRatio)
        .Field("TargetPositionType", &EntityBehaviourData::TargetPositionType)
        .Field("SpawnPointType", &EntityBehaviourData::SpawnPointType)
        .Field("TargetTransform", &EntityBehaviourData::TargetTransform)
        .Field("TargetPosition", &EntityBehaviourData::TargetPosition);
}
ENGINE_DEFINE_TYPE(EntityBehaviourData)

void EntityBehaviourData::OnLoaded() {
    // Has to come before the check: node checks such as PerformActionState::CheckSettings look at
    // the linked nodes, and would find every link null if the GUIDs were not resolved yet.
    _entityBehaviourStateMachine.ResolveLinks();
    ThrowIfAny(CheckEntityBehaviourData(*this));
}

} // namespace game
