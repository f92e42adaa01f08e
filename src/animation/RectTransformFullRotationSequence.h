/*
 * Holds the settings of the full-turn step and the timing its routine relies on. SetTurn or the
 * described fields choose direction and axis, TurnTarget converts them to angles, and Length gives
 * the wait that follows the start delay.
 */
#pragma once
// Turns a UI element once round an axis, to -360 degrees (forwards) or +360
// (backwards).

#include "RectTransformSequence.h"

#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace game {

class RectTransformFullRotationSequence : public RectTransformSequence {
    ENGINE_TYPE(RectTransformFullRotationSequence, RectTransformSequence)
public:
    enum class RotateDirectionType { Forwards = 0, Backwards = 1 };
    enum class RotateAxisType { X = 0, Y = 1, Z = 2 };

    void Setup(SequenceAnimator& sequenceAnimator) override;
    engine::Routine Animation() override;
    float Length() const { return _duration + _nextAnimationDelay; }
    // The absolute angles the turn aims at.
    engine::Vector3 TurnTarget() const;
    // TurnTarget reads these when the tween is built, so a change shows from the next run of
    // Animation and not in a turn already under way.
    void SetTurn(RotateDirectionType direction, RotateAxisType axis) {
        _rotateDirectionType = direction;
        _rotateAxisType = axis;
    }

private:
    engine::Vector3 _sourceRotation;
    RotateDirectionType _rotateDirectionType = RotateDirectionType::Forwards;
    RotateAxisType _rotateAxisType = RotateAxisType::Z;
    // Linear ease with no start delay and no rest lets repeated turns follow on at an even speed.
    engine::Ease _ease = engine::Ease::Linear;
    float _startDelay = 0.0f;
    float _duration = 4.0f;
    float _nextAnimationDelay = 0.0f;
};

} // namespace game
