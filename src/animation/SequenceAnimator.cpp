#include "SequenceAnimator.h"

#include "engine/Reflect.h"

namespace game {

void SequenceAnimator::Describe(engine::TypeBuilder<SequenceAnimator>& type) {
    type.Field("_configurationFlags", &SequenceAnimator::_configurationFlags)
        .Operation("StartAnimation", &SequenceAnimator::StartAnimation)
        .Operation("StopAnimation", &SequenceAnimator::StopAnimation)
        .Operation("ResetAnimation", &SequenceAnimator::ResetAnimation)
        .Operation("NextAnimation", &SequenceAnimator::NextAnimation);
}
ENGINE_DEFINE_TYPE(SequenceAnimator)

void SequenceAnimator::OnCreated() {
    CaptureSource();
}

void SequenceAnimator::OnFirstFrame() {
    _pastFirstFrame = true;
    if (HasFlag(AnimationFlags::AnimateOnStart)) {
        StartAnimation();
    }
}

// Every time after the first: a pooled object animates each time it is lent
// out, not only the first time.
void SequenceAnimator::OnEnabled() {
    if (!_pastFirstFrame) {
        return;
    }
    if (ResetWhenEnabled()) {
        ResetAnimation();
    }
    if (HasFlag(AnimationFlags::AnimateOnStart)) {
        StartAnimation();
    }
}

// Switching the object off stops its routine; the chain and the flag must go
// with it, or the next start would find the player still "animating".
void SequenceAnimator::OnDisabled() {
    StopAnimation();
}

void SequenceAnimator::StartAnimation() {
    if (_animating || !Object().ActiveInHierarchy()) {
        return;
    }
    const int first = PlayableFrom(0, false);
    if (first < 0) {
        return;
    }
    _animating = true;
    PlayStep(first);
}

int SequenceAnimator::PlayableFrom(int index, bool wrap) const {
    const int count = StepCount();
    for (int n = 0; n < count; ++n) {
        int i = index + n;
        if (i >= count) {
            if (!wrap) {
                return -1;
            }
            i -= count;
        }
        if (Step(i) != nullptr) {
            return i;
        }
    }
    return -1;
}

void SequenceAnimator::NextAnimation() {
    if (!_animating) {
        return;
    }
    const int next = PlayableFrom(_animatorIndex + 1, HasFlag(AnimationFlags::RepeatAnimation));
    if (next < 0) {
        // The chain may be a frame behind the routine's wait: the last step
        // ends where it was meant to, not a frame short of it.
        if (SequenceStep* last = Step(_animatorIndex)) {
            last->CompleteSequence();
        }
        StopAnimation();
        return;
    }
    PlayStep(next);
}

void SequenceAnimator::PlayStep(int index) {
    if (SequenceStep* previous = Step(_animatorIndex)) {
        previous->CompleteSequence();
    }
    _animatorIndex = index;
    SequenceStep* step = Step(index);
    if (step == nullptr) {
        StopAnimation();
        return;
    }
    step->Setup(*this);
    // The routine that ends by calling this is still on the stack; it finishes
    // by itself once it returns.
    _animationRoutine = StartRoutine(step->Animation());
}

void SequenceAnimator::StopAnimation() {
    if (!_animationRoutine && !_animating) {
        return;
    }
    StopRoutine(_animationRoutine);
    if (SequenceStep* step = Step(_animatorIndex)) {
        step->KillSequence();
    }
    _animating = false;
}

void SequenceAnimator::ResetAnimation() {
    if (_animating) {
        StopAnimation();
    }
    _animatorIndex = 0;
    RestoreSource();
}

} // namespace game
