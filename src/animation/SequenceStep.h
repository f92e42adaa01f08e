#pragma once
// What every step of a sequence animator shares: the animator that plays it,
// its current chain of tweens and the waits of its routine, on game time or,
// when the animator animates while paused, on real time. A step builds its
// chain, waits the chain's computed length and hands over to the next step.

#include "engine/Routine.h"
#include "engine/TypeInfo.h"
#include "engine/tween/Tween.h"

namespace game {

class SequenceAnimator;

class SequenceStep : public engine::PolymorphicRecord {
    ENGINE_TYPE(SequenceStep, engine::PolymorphicRecord)
public:
    // Remembers the animator; kinds also capture the values they return to.
    virtual void Setup(SequenceAnimator& sequenceAnimator);
    // The step's routine: build the chain, wait its length, hand over.
    virtual engine::Routine Animation() = 0;
    // The chain stops where it stands and is replaced by an empty one.
    void KillSequence();
    // The chain jumps to its end, so values taken next start from where it
    // was meant to stop rather than from wherever the last frame left them.
    void CompleteSequence();

    engine::Sequence AnimationSequence() const { return _animationSequence; }

protected:
    bool AnimateOnPause() const;
    SequenceAnimator* Animator() const { return _sequenceAnimator; }
    // A fresh chain in place of the last one, on real time while paused.
    engine::Sequence& NewSequence();
    engine::Wait::Awaiter WaitFor(float seconds) const;
    // The animator's NextAnimation, at the end of the routine.
    void Next() const;

private:
    SequenceAnimator* _sequenceAnimator = nullptr;
    engine::Sequence _animationSequence;
};

} // namespace game
