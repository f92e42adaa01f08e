/*
 * Rotates the target to the set angles and then back to those Setup recorded, as two tweens in one
 * sequence. Setup has to come before Animation so that the way back ends at the element's own
 * rotation.
 */
#include "RectTransformPulseRotationSequence.h"

#include "engine/Reflect.h"

namespace game {

void RectTransformPulseRotationSequence::Describe(engine::TypeBuilder<RectTransformPulseRotationSequence>& type) {
    using C = RectTransformPulseRotationSequence;
    type.Field("_animationRotation", &C::_animationRotation)
        .Field("_ease", &C::_ease)
        .Field("_startDelay", &C::_startDelay)
        .Field("_duration", &C::_duration)
        .Field("_nextAnimationDelay", &C::_nextAnimationDelay);
}
ENGINE_DEFINE_TYPE(RectTransformPulseRotationSequence)

void RectTransformPulseRotationSequence::Setup(SequenceAnimator& sequenceAnimator) {
    RectTransformSequence::Setup(sequenceAnimator);
    if (const engine::Transform* target = Target()) {
        _sourceRotation = target->EulerAngles();
    }
}

engine::Routine RectTransformPulseRotationSequence::Animation() {
    co_await WaitFor(_startDelay);
    if (engine::Transform* target = Target()) {
        // Each tween carries its own ease, so the tilt and the return are eased separately.
        NewSequence()
            .Append(engine::Tween::Rotate(*target, _animationRotation, _duration).SetEase(_ease))
            .Append(engine::Tween::Rotate(*target, _sourceRotation, _duration).SetEase(_ease));
    }
    // With the starting settings, 2 * 0.4 for both ways plus 1.0 of rest makes 1.8 seconds.
    co_await WaitFor(Length());
    Next();
}

} // namespace game
