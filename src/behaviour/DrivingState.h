#pragma once
// What the three driving nodes (follow, wander, retreat) share: the speed
// ramp shaped by curves, the choice of obstacle avoidance and its rays, and
// the editor colours of those rays.
//
// The ramp keeps its place between visits, so a node that already reached
// its top speed drives at it at once when it is entered again.

#include "BasicState.h"
#include "EntityBehaviour.h"

#include "engine/Color.h"
#include "engine/Curve.h"
#include "engine/Vector.h"
#include "engine/physics/Physics.h"

namespace game {

class DrivingState : public BasicState {
public:
    // Editor names of the rays' colours: far left, left, centre, right, far right.
    engine::Color AvoidanceCheckFarLeftColor = engine::Color(1.0f, 0.92f, 0.016f, 1.0f);
    engine::Color AvoidanceCheckLeftColor = engine::Color(1.0f, 0.647f, 0.0f, 1.0f);
    engine::Color AvoidanceCheckCenterColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    engine::Color AvoidanceCheckRightColor = engine::Color(0.5f, 0.0f, 0.5f, 1.0f);
    engine::Color AvoidanceCheckFarRightColor = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);

    engine::Vector2 MovementSpeedRange{0.0f, 20.0f};
    engine::Curve AccelerationCurve;
    float AccelerationDurationInSeconds = 1.0f;
    engine::Curve DecelerationCurve;
    float DecelerationDurationInSeconds = 1.0f;
    EntityBehaviour::AvoidanceType AvoidanceType = EntityBehaviour::AvoidanceType::None;
    float AvoidanceCheckDistance = 0.0f;
    engine::LayerMask AvoidanceLayerMask;

    // Speeds up (or, above the node's top speed, slows down) by one update.
    void Accelerate(EntityBehaviour& entityBehaviour);
    void Decelerate(EntityBehaviour& entityBehaviour);
    bool Accelerating() const { return _accelerating; }
    float MotionDeltaT() const { return _motionDeltaT; }

    void Prepare() override;
    void CheckSettings(SettingProblems& problems) const override;

protected:
    using BasicState::BasicState;

    // The ramp step each driving update begins its move with.
    void RampSpeed(EntityBehaviour& entityBehaviour);
    // The avoidance step, when the node asks for it.
    void Avoid(EntityBehaviour& entityBehaviour) const;

    template <class Node> static void DescribeDrivingFields(engine::FieldListBuilder<Node>& fields);

    bool _inputThisFrame = false;
    bool _accelerating = false;
    float _motionDeltaT = 0.0f;
    float _currentMotionDuration = 0.0f;
    float _currentMotionTime = 0.0f;

private:
    // The curves' inverses, made once for the designed graph and copied with it.
    engine::Curve _reverseAccelerationCurve;
    engine::Curve _reverseDecelerationCurve;
    bool _prepared = false;
};

} // namespace game
