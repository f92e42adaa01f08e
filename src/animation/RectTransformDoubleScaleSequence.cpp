#include "RectTransformDoubleScaleSequence.h"

namespace game {

void RectTransformDoubleScaleSequence::Setup(SequenceAnimator& sequenceAnimator) {
    RectTransformSequence::Setup(sequenceAnimator);
    if (const engine::Transform* target = Target()) {
        _sourceScale = target->LocalScale();
    }
}

engine::Routine RectTransformDoubleScaleSequence::Animation() {
    co_await WaitFor(_startDelay);
    if (engine::Transform* target = Target()) {
        engine::Sequence& sequence = NewSequence();
        sequence.Append(engine::Tween::Scale(*target, _animationFirstScale, _firstScaleDuration))
            .Append(engine::Tween::Scale(*target, _sourceScale, _firstScaleDuration))
            .Append(engine::Tween::Scale(*target, _animationSecondScale, _secondScaleDuration))
            .Append(engine::Tween::Scale(*target, _sourceScale, _secondScaleDuration));
        sequence.SetEase(_ease);
    }
    co_await WaitFor(Length());
    Next();
}

} // namespace game
