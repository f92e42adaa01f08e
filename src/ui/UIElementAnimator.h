#pragma once
// The shared base of the small pulse animators (an image's colour or sprite, a
// text's colour or alpha, a button's scale): after a start delay each pulse
// tweens the property to its pulse value and back (each half `_duration`
// seconds), then waits `_nextAnimationDelay`; it repeats, or ends on the
// source value after one pulse. With `_animateOnPause` the waits and tweens
// run on unscaled time, so the pulse goes on while the game is paused. A
// second start while running is ignored; a stop returns the property to its
// source value.

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

class UIElementAnimator : public engine::Component {
    ENGINE_TYPE(UIElementAnimator, engine::Component)
public:
    void StartAnimation();
    void StopAnimation();
    engine::Routine Animation();

    bool Animating() const { return _animating; }

protected:
    void OnFirstFrame() override;

    // The member's own parts: the pulse (there and back) and the return to the
    // source value, each appended to `sequence`.
    virtual void AppendPulse(engine::Sequence& sequence) = 0;
    virtual void AppendRestore(engine::Sequence& sequence) = 0;

    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _duration = 0.4f;
    float _nextAnimationDelay = 1.0f;
    bool _repeat = true;
    bool _animateOnStart = false;
    bool _animateOnPause = false;

private:
    engine::Wait::Awaiter Delay(float seconds) const;
    // Stops the pulse and returns to the source value; the routine is left to the caller.
    void Restore();

    bool _animating = false;
    bool _started = false;
    engine::RoutineHandle _animationRoutine;
    engine::Sequence _animationSequence;
};

} // namespace game
