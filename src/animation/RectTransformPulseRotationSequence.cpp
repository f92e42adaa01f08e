#include "RectTransformPulseRotationSequence.h"

namespace game {

void RectTransformPulseRotationSequence::Setup(SequenceAnimator& sequenceAnimator) {
    RectTransformSequence::Setup(sequenceAnimator);
    if (const engine::Transform* target = Target()) {
        _sourceRotation = target->EulerAngles();
    }
}

engine::Routine RectTransformPulseRotationSequence::Animation() {
    co_await WaitFor(_startDelay);
    if (engine::Transform* target = Target()) {
        NewSequence()
            .Append(engine::Tween::Rotate(*target, _animationRotation, _duration).SetEase(_ease))
            .Append(engine::Tween::Rotate(*target, _sourceRotation, _duration).SetEase(_ease));
    }
    co_await WaitFor(Length());
    Next();
}

} // namespace game
