/*
 * Holds the chain of tweens a step is playing and picks game time or real time for both the chain
 * and the routine's waits, so the two keep in step. Setup has to come first: without an animator
 * the step falls back to game time and Next does nothing.
 */
#include "SequenceStep.h"

#include "SequenceAnimator.h"

#include "engine/Reflect.h"

namespace game {

void SequenceStep::Describe(engine::TypeBuilder<SequenceStep>&) {}
ENGINE_DEFINE_TYPE(SequenceStep)

void SequenceStep::Setup(SequenceAnimator& sequenceAnimator) {
    _sequenceAnimator = &sequenceAnimator;
}

bool SequenceStep::AnimateOnPause() const {
    return _sequenceAnimator != nullptr && _sequenceAnimator->AnimateOnPause();
}

void SequenceStep::KillSequence() {
    _animationSequence.Kill(engine::KillMode::Stop);
    _animationSequence = engine::Sequence();
}

void SequenceStep::CompleteSequence() {
    if (_animationSequence.IsActive()) {
        _animationSequence.Complete();
    }
    _animationSequence = engine::Sequence();
}

engine::Sequence& SequenceStep::NewSequence() {
    // The old chain is stopped first, or two chains could move the same transform at once.
    KillSequence();
    _animationSequence = engine::Sequence::Create();
    if (AnimateOnPause()) {
        _animationSequence.SetUpdate(engine::TweenClock::Unscaled);
    }
    return _animationSequence;
}

engine::Wait::Awaiter SequenceStep::WaitFor(float seconds) const {
    return AnimateOnPause() ? engine::Wait::RealSeconds(seconds) : engine::Wait::Seconds(seconds);
}

void SequenceStep::Next() const {
    if (_sequenceAnimator != nullptr) {
        _sequenceAnimator->NextAnimation();
    }
}

} // namespace game
