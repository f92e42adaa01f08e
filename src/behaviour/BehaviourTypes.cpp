/*
 * Gives the behaviour code's enumerations their text names and registers the two classes that
 * carry behaviour settings. One function does it all in a single pass: it first pairs the values
 * of each enumeration with strings, then registers the data asset and the component, so the names
 * are in place by the time the types are registered. It keeps no state of its own. The node
 * classes appear here through their enumerations alone; they are not registered as types in this
 * function.
 */
#include "BehaviourTypes.h"

#include "EntityBehaviour.h"
#include "EntityBehaviourData.h"
#include "FollowState.h"
#include "NodeTransitionType.h"
#include "PerformActionState.h"
#include "WanderState.h"

#include "engine/Reflect.h"

namespace game {

// Each pair joins a value to its name by hand, so an enumerator added to one of these enumerations
// stays without a name until a pair is added here too.
void RegisterBehaviourTypes() {
    // These name the reasons for which a node can be left; the strings repeat the enumerators'
    // spelling, and renaming an enumerator does not change its string.
    engine::DescribeEnum<NodeTransitionType>({{NodeTransitionType::Default, "Default"},
                                              {NodeTransitionType::WithinMinimumDistance, "WithinMinimumDistance"},
                                              {NodeTransitionType::OutsideMaximumDistance, "OutsideMaximumDistance"},
                                              {NodeTransitionType::StateDuration, "StateDuration"},
                                              {NodeTransitionType::TargetLost, "TargetLost"},
                                              {NodeTransitionType::ActionsFinished, "ActionsFinished"},
                                              {NodeTransitionType::CommandReceived, "CommandReceived"},
                                              {NodeTransitionType::EndOfPatrol, "EndOfPatrol"},
                                              {NodeTransitionType::ChoiceA, "ChoiceA"},
                                              {NodeTransitionType::ChoiceB, "ChoiceB"}});
    using Data = EntityBehaviourData;
    // The three values match the three update hooks of EntityBehaviour. A behaviour runs in the
    // one hook its data names, so a value without a hook that passes it to Run would leave the
    // entity standing still.
    engine::DescribeEnum<Data::EntityMovementBehaviour>({{Data::EntityMovementBehaviour::EveryFrame, "EveryFrame"},
                                                         {Data::EntityMovementBehaviour::AfterEveryFrame,
                                                          "AfterEveryFrame"},
                                                         {Data::EntityMovementBehaviour::EveryPhysicsStep,
                                                          "EveryPhysicsStep"}});
    // EntityBehaviour::TurnTowards switches over these values, so a new one needs a case there as
    // well as a name here.
    engine::DescribeEnum<Data::EntityRotationBehaviour>(
        {{Data::EntityRotationBehaviour::NoRotation, "NoRotation"},
         {Data::EntityRotationBehaviour::RotateOverTime, "RotateOverTime"},
         {Data::EntityRotationBehaviour::SnapRotationToMatchDirection, "SnapRotationToMatchDirection"}});
    engine::DescribeEnum<Data::TargetTransformType>({{Data::TargetTransformType::Player, "Player"},
                                                     {Data::TargetTransformType::Transform, "Transform"},
                                                     {Data::TargetTransformType::SpawnPoint, "SpawnPoint"},
                                                     {Data::TargetTransformType::Position, "Position"}});
    // The values are single bits (1 and 2) that may be combined, 3 being both at once; this is the
    // one call here with the extra last argument.
    engine::DescribeEnum<EntityBehaviour::ControlFlags>(
        {{EntityBehaviour::ControlFlags::AllowBehaviourDuringTutorial, "AllowBehaviourDuringTutorial"},
         {EntityBehaviour::ControlFlags::DrawGizmos, "DrawGizmos"}},
        true);
    // DrivingState acts on SimpleAvoidance alone: its Avoid step does nothing for None, and its
    // settings check asks for ray length and layers just for SimpleAvoidance.
    engine::DescribeEnum<EntityBehaviour::AvoidanceType>(
        {{EntityBehaviour::AvoidanceType::None, "None"},
         {EntityBehaviour::AvoidanceType::SimpleAvoidance, "SimpleAvoidance"}});
    engine::DescribeEnum<EntityBehaviour::StateMotionType>(
        {{EntityBehaviour::StateMotionType::NoMotion, "NoMotion"},
         {EntityBehaviour::StateMotionType::RandomMotion, "RandomMotion"},
         {EntityBehaviour::StateMotionType::FollowTarget, "FollowTarget"},
         {EntityBehaviour::StateMotionType::AvoidTarget, "AvoidTarget"}});
    engine::DescribeEnum<FollowState::FollowTargetCalculation>(
        {{FollowState::FollowTargetCalculation::Static, "Static"},
         {FollowState::FollowTargetCalculation::Recalculate, "Recalculate"}});
    engine::DescribeEnum<FollowState::MovementType>(
        {{FollowState::MovementType::MoveTo, "MoveTo"}, {FollowState::MovementType::WaveTo, "WaveTo"}});
    engine::DescribeEnum<FollowState::ArrivalType>({{FollowState::ArrivalType::Move, "Move"},
                                                    {FollowState::ArrivalType::Stop, "Stop"},
                                                    {FollowState::ArrivalType::Destroy, "Destroy"}});
    engine::DescribeEnum<WanderState::DirectionRandomizationType>(
        {{WanderState::DirectionRandomizationType::None, "None"},
         {WanderState::DirectionRandomizationType::Randomize, "Randomize"}});
    engine::DescribeEnum<PerformActionState::EventPerformance>(
        {{PerformActionState::EventPerformance::Single, "Single"},
         {PerformActionState::EventPerformance::FiniteRepeating, "FiniteRepeating"},
         {PerformActionState::EventPerformance::InfiniteRepeating, "InfiniteRepeating"}});

    // Both classes hold fields typed with enumerations described above, which is why they come
    // last.
    engine::TypeRegistry::Register<EntityBehaviourData>();
    engine::TypeRegistry::Register<EntityBehaviour>();
}

} // namespace game
