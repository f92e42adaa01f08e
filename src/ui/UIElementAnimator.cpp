/*
 * Runs the pulse as a coroutine that builds a fresh tween sequence for every round and lets the
 * subclass fill it. _animating marks a running pulse, while _started records that one was ever
 * begun. Pulse and restore share one sequence, so each kills the previous one before it builds its
 * own.
 */
#include "UIElementAnimator.h"

#include "engine/Reflect.h"

namespace game {

void UIElementAnimator::Describe(engine::TypeBuilder<UIElementAnimator>& type) {
    type.Field("_ease", &UIElementAnimator::_ease)
        .Field("_startDelay", &UIElementAnimator::_startDelay)
        .Field("_duration", &UIElementAnimator::_duration)
        .Field("_nextAnimationDelay", &UIElementAnimator::_nextAnimationDelay)
        .Field("_repeat", &UIElementAnimator::_repeat)
        .Field("_animateOnStart", &UIElementAnimator::_animateOnStart)
        .Field("_animateOnPause", &UIElementAnimator::_animateOnPause)
        .Operation("StartAnimation", &UIElementAnimator::StartAnimation)
        .Operation("StopAnimation", &UIElementAnimator::StopAnimation);
}
ENGINE_DEFINE_TYPE(UIElementAnimator)

void UIElementAnimator::OnFirstFrame() {
    if (_animateOnStart) {
        StartAnimation();
    }
}

engine::Wait::Awaiter UIElementAnimator::Delay(float seconds) const {
    return _animateOnPause ? engine::Wait::RealSeconds(seconds) : engine::Wait::Seconds(seconds);
}

void UIElementAnimator::StartAnimation() {
    if (_animating) {
        return;
    }
    _started = true;
    _animating = true;
    _animationRoutine = StartRoutine(Animation());
}

// The routine is stopped before the restore; otherwise it would wake and build another pulse over
// it. Before the first start there is nothing to undo, and a repeated stop just restores again.
void UIElementAnimator::StopAnimation() {
    if (!_started) {
        return;
    }
    if (_animationRoutine) {
        StopRoutine(_animationRoutine);
    }
    Restore();
}

void UIElementAnimator::Restore() {
    _animating = false;
    _animationSequence.Kill();
    _animationSequence = engine::Sequence::Create();
    AppendRestore(_animationSequence);
    if (_animateOnPause) {
        _animationSequence.SetUpdate(engine::TweenClock::Unscaled);
    }
}

engine::Routine UIElementAnimator::Animation() {
    co_await Delay(_startDelay);
    while (true) {
        _animationSequence.Kill();
        _animationSequence = engine::Sequence::Create();
        AppendPulse(_animationSequence);
        if (_animateOnPause) {
            _animationSequence.SetUpdate(engine::TweenClock::Unscaled);
        }
        // Covers both halves and the pause: with the defaults, 2 * 0.4 + 1.0 = 1.8 seconds from
        // one pulse to the next.
        co_await Delay(2.0f * _duration + _nextAnimationDelay);
        if (!_repeat) {
            // A single pulse ends on the source value.
            Restore();
            co_return;
        }
    }
}

} // namespace game
