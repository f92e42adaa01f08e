/*
 * Tweens the rect's size delta to the set value and back to the one recorded in Setup, which must
 * therefore run before Animation. The way back is a second tween in the same sequence, so it
 * starts when the first ends.
 */
#include "RectTransformSizeDeltaSequence.h"

#include "engine/Reflect.h"

namespace game {

void RectTransformSizeDeltaSequence::Describe(engine::TypeBuilder<RectTransformSizeDeltaSequence>& type) {
    using C = RectTransformSizeDeltaSequence;
    type.Field("_animationSizeDelta", &C::_animationSizeDelta)
        .Field("_ease", &C::_ease)
        .Field("_startDelay", &C::_startDelay)
        .Field("_duration", &C::_duration)
        .Field("_nextAnimationDelay", &C::_nextAnimationDelay);
}
ENGINE_DEFINE_TYPE(RectTransformSizeDeltaSequence)

void RectTransformSizeDeltaSequence::Setup(SequenceAnimator& sequenceAnimator) {
    // Must come first, since Rect is empty until the base Setup has filled it.
    RectTransformSequence::Setup(sequenceAnimator);
    if (const engine::RectTransform* rect = Rect()) {
        _sourceSizeDelta = rect->SizeDelta();
    }
}

engine::Routine RectTransformSizeDeltaSequence::Animation() {
    co_await WaitFor(_startDelay);
    if (engine::RectTransform* rect = Rect()) {
        NewSequence()
            .Append(engine::Tween::SizeDelta(*rect, _animationSizeDelta, _duration).SetEase(_ease))
            .Append(engine::Tween::SizeDelta(*rect, _sourceSizeDelta, _duration).SetEase(_ease));
    }
    // By default 2 * 0.4 + 1.0 = 1.8 seconds, waited even without a rect so that the steps after
    // it keep their timing.
    co_await WaitFor(Length());
    Next();
}

} // namespace game
