/*
 * Turns the element with a single rotation tween whose angles TurnTarget derives from the
 * direction and axis settings. Animation waits the start delay, starts the tween, then waits
 * Length before calling Next, even when there is no target to turn.
 */
#include "RectTransformFullRotationSequence.h"

#include "engine/Reflect.h"

namespace game {

void RectTransformFullRotationSequence::Describe(engine::TypeBuilder<RectTransformFullRotationSequence>& type) {
    using C = RectTransformFullRotationSequence;
    type.Field("_rotateDirectionType", &C::_rotateDirectionType)
        .Field("_rotateAxisType", &C::_rotateAxisType)
        .Field("_ease", &C::_ease)
        .Field("_startDelay", &C::_startDelay)
        .Field("_duration", &C::_duration)
        .Field("_nextAnimationDelay", &C::_nextAnimationDelay);
}
ENGINE_DEFINE_TYPE(RectTransformFullRotationSequence)

void RectTransformFullRotationSequence::Setup(SequenceAnimator& sequenceAnimator) {
    RectTransformSequence::Setup(sequenceAnimator);
    if (const engine::Transform* target = Target()) {
        _sourceRotation = target->EulerAngles();
    }
}

// Puts the turn on the chosen axis and leaves the other two angles at their defaults: Backwards
// with Y sets y to 360, Forwards with Z sets z to -360.
engine::Vector3 RectTransformFullRotationSequence::TurnTarget() const {
    const float turn = _rotateDirectionType == RotateDirectionType::Forwards ? -360.0f : 360.0f;
    engine::Vector3 angles;
    switch (_rotateAxisType) {
    case RotateAxisType::X:
        angles.x = turn;
        break;
    case RotateAxisType::Y:
        angles.y = turn;
        break;
    case RotateAxisType::Z:
        angles.z = turn;
        break;
    }
    return angles;
}

engine::Routine RectTransformFullRotationSequence::Animation() {
    co_await WaitFor(_startDelay);
    if (engine::Transform* target = Target()) {
        // An angle of -360 is the same orientation as 0, so the tween is asked for FullTurns.
        NewSequence().Append(
            engine::Tween::Rotate(*target, TurnTarget(), _duration, engine::RotateMode::FullTurns).SetEase(_ease));
    }
    co_await WaitFor(Length());
    Next();
}

} // namespace game
