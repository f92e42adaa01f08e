/*
 * Ramps an entity's speed between a node's minimum and maximum along designer curves, and passes
 * on the request for obstacle avoidance. RampSpeed picks the direction from the entity's current
 * speed; Accelerate and Decelerate share one clock, which is set anew whenever the direction
 * changes, using the inverse curves that Prepare builds. The speed itself lives in the
 * EntityBehaviour, so it carries over from one node to the next.
 */
#include "DrivingState.h"

#include "common/AnimationCurveExtension.h"

#include "engine/MathUtil.h"

namespace game {

namespace {

// Time over duration, as 1 (the end) for a ramp without a duration.
float Progress(float time, float duration) {
    // The test also keeps a duration of zero from being divided by.
    return duration > 0.0f ? engine::Mathf::Clamp01(time / duration) : 1.0f;
}

} // namespace

// The inverses are built from the curves as they are now, so a curve changed later needs another
// call; the ramps call this themselves only while _prepared is false.
void DrivingState::Prepare() {
    _reverseAccelerationCurve = AnimationCurveExtension::ReverseCurve(AccelerationCurve);
    _reverseDecelerationCurve = AnimationCurveExtension::ReverseCurve(DecelerationCurve);
    _prepared = true;
}

void DrivingState::CheckSettings(SettingProblems& problems) const {
    BasicState::CheckSettings(problems);
    CheckRange(problems, "MovementSpeedRange", MovementSpeedRange);
    CheckNotNegative(problems, "AccelerationDurationInSeconds", AccelerationDurationInSeconds);
    CheckNotNegative(problems, "DecelerationDurationInSeconds", DecelerationDurationInSeconds);
    CheckNotNegative(problems, "AvoidanceCheckDistance", AvoidanceCheckDistance);
    // A distance of zero is fine while avoidance is off, as in the defaults.
    if (AvoidanceType == EntityBehaviour::AvoidanceType::SimpleAvoidance &&
        (AvoidanceCheckDistance <= 0.0f || AvoidanceLayerMask == 0u)) {
        problems.emplace_back("AvoidanceCheckDistance", "avoidance needs rays of some length and layers to look for");
    }
}

void DrivingState::RampSpeed(EntityBehaviour& entityBehaviour) {
    if (entityBehaviour.CurrentMovementSpeed > MovementSpeedRange.y) {
        Decelerate(entityBehaviour);
    } else {
        Accelerate(entityBehaviour);
    }
}

void DrivingState::Accelerate(EntityBehaviour& entityBehaviour) {
    const float minimum = MovementSpeedRange.x;
    const float maximum = MovementSpeedRange.y;
    float& speed = entityBehaviour.CurrentMovementSpeed;
    if (!_accelerating) {
        if (!_prepared) {
            Prepare();
        }
        // Resume where the current speed lies on the curve.
        _accelerating = true;
        _currentMotionDuration = AccelerationDurationInSeconds;
        // Equal limits would divide by zero. With a range of 0 to 20, a speed of 5 gives 0.25; on
        // a straight curve lasting 1 second the clock starts at 0.25, and an update of 0.05
        // seconds brings the speed to 6.
        const float f = maximum == minimum ? 0.0f : engine::Mathf::Clamp01((speed - minimum) / (maximum - minimum));
        _motionDeltaT = _reverseAccelerationCurve.Evaluate(f);
        _currentMotionTime = AccelerationDurationInSeconds * engine::Mathf::Clamp01(_motionDeltaT);
    }
    _currentMotionTime += entityBehaviour.UpdateTime();
    _motionDeltaT = Progress(_currentMotionTime, _currentMotionDuration);
    speed = minimum + (maximum - minimum) * engine::Mathf::Clamp01(AccelerationCurve.Evaluate(_motionDeltaT));
}

void DrivingState::Decelerate(EntityBehaviour& entityBehaviour) {
    const float minimum = MovementSpeedRange.x;
    const float maximum = MovementSpeedRange.y;
    float& speed = entityBehaviour.CurrentMovementSpeed;
    if (_accelerating) {
        if (!_prepared) {
            Prepare();
        }
        _accelerating = false;
        _currentMotionDuration = DecelerationDurationInSeconds;
        const float f = maximum == minimum ? 0.0f : engine::Mathf::Clamp01((speed - maximum) / (minimum - maximum));
        _motionDeltaT = _reverseDecelerationCurve.Evaluate(f);
        _currentMotionTime = DecelerationDurationInSeconds * engine::Mathf::Clamp01(_motionDeltaT);
    }
    _currentMotionTime += entityBehaviour.UpdateTime();
    // The curve is read backwards: its end stands for the start of braking, its beginning for the
    // slowest speed.
    _motionDeltaT = engine::Mathf::Clamp01(1.0f - Progress(_currentMotionTime, _currentMotionDuration));
    speed = minimum + (maximum - minimum) * engine::Mathf::Clamp01(DecelerationCurve.Evaluate(_motionDeltaT));
}

// This may change TargetDirection, so a move meant to avoid obstacles has to read the direction
// afterwards.
void DrivingState::Avoid(EntityBehaviour& entityBehaviour) const {
    if (AvoidanceType == EntityBehaviour::AvoidanceType::SimpleAvoidance) {
        entityBehaviour.SimpleAvoidance(AvoidanceCheckDistance, AvoidanceLayerMask);
    }
}

} // namespace game
