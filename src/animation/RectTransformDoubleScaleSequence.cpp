/*
 * Chains four scale tweens: to the first scale, back to the source, to the second scale and back
 * again. Setup records the source scale, so it has to run before Animation; otherwise both returns
 * would aim at the default of 1, 1, 1.
 */
#include "RectTransformDoubleScaleSequence.h"

#include "engine/Reflect.h"

namespace game {

void RectTransformDoubleScaleSequence::Describe(engine::TypeBuilder<RectTransformDoubleScaleSequence>& type) {
    using C = RectTransformDoubleScaleSequence;
    type.Field("_animationFirstScale", &C::_animationFirstScale)
        .Field("_animationSecondScale", &C::_animationSecondScale)
        .Field("_ease", &C::_ease)
        .Field("_startDelay", &C::_startDelay)
        .Field("_firstScaleDuration", &C::_firstScaleDuration)
        .Field("_secondScaleDuration", &C::_secondScaleDuration)
        .Field("_nextAnimationDelay", &C::_nextAnimationDelay);
}
ENGINE_DEFINE_TYPE(RectTransformDoubleScaleSequence)

void RectTransformDoubleScaleSequence::Setup(SequenceAnimator& sequenceAnimator) {
    // The base call comes first because it fills the rect that Target returns.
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
    // With the starting settings this is 0.4 + 0.4 + 0.05 + 0.8 = 1.65 seconds. The start delay is
    // left out, as it has already been waited above.
    co_await WaitFor(Length());
    Next();
}

} // namespace game
