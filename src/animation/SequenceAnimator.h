#pragma once
// Plays an ordered list of steps on its own object, one after the other,
// optionally round and round and optionally while the game is paused. The UI
// and the world players differ only in the transform their steps move and in
// what they put back on a reset; both live on this base.

#include "SequenceStep.h"

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

#include <cstdint>

namespace game {

class SequenceAnimator : public engine::Component {
    ENGINE_TYPE(SequenceAnimator, engine::Component)
public:
    enum class AnimationFlags : std::uint32_t {
        RepeatAnimation = 1,
        AnimateOnStart = 2,
        AnimateWhilePaused = 4,
    };

    // From the first step; nothing when already playing or without steps.
    // Entries left empty in the list are passed over.
    void StartAnimation();
    // Stops where the element is.
    void StopAnimation();
    // Stops and puts the element back as it was when the animator was made.
    void ResetAnimation();
    // A step's routine is over: the next step, the first again, or the end.
    void NextAnimation();

    bool AnimateOnPause() const { return HasFlag(AnimationFlags::AnimateWhilePaused); }
    bool Animating() const { return _animating; }
    int AnimatorIndex() const { return _animatorIndex; }
    AnimationFlags ConfigurationFlags() const { return _configurationFlags; }
    void SetConfigurationFlags(AnimationFlags flags) { _configurationFlags = flags; }
    bool HasFlag(AnimationFlags flag) const {
        return (static_cast<std::uint32_t>(_configurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }

    virtual int StepCount() const = 0;
    virtual SequenceStep* Step(int index) const = 0;
    // The transform the steps move (the animator's own by default).
    virtual engine::Transform* AnimatedTransform() const = 0;

    engine::Vector3 SourcePosition() const { return _sourcePosition; }
    engine::Vector3 SourceRotation() const { return _sourceRotation; }
    engine::Vector3 SourceScale() const { return _sourceScale; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDisabled() override;

    // The values a reset puts back, taken when the animator is made.
    virtual void CaptureSource() = 0;
    virtual void RestoreSource() = 0;
    // Whether switching the object on again also puts the element back (UI
    // elements do; world objects, often pooled and moved, start from where
    // they are).
    virtual bool ResetWhenEnabled() const = 0;

    AnimationFlags _configurationFlags{};
    int _animatorIndex = 0;
    engine::Vector3 _sourcePosition;
    engine::Vector3 _sourceRotation;
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    bool _animating = false;

private:
    void PlayStep(int index);
    // The first step from `index` on that the list holds (an entry may be
    // left empty), going round to the start when `wrap`; -1 when none.
    int PlayableFrom(int index, bool wrap) const;

    engine::RoutineHandle _animationRoutine;
    bool _pastFirstFrame = false;
};

} // namespace game
