/*
 * Keeps the tilt's settings together with the angles to return to, which Setup fills from the
 * target.
 */
#pragma once
// Tilts a UI element to an angle and back, then rests.

#include "RectTransformSequence.h"

#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace game {

class RectTransformPulseRotationSequence : public RectTransformSequence {
    ENGINE_TYPE(RectTransformPulseRotationSequence, RectTransformSequence)
public:
    void Setup(SequenceAnimator& sequenceAnimator) override;
    engine::Routine Animation() override;
    // The duration is for one way, so it counts twice; the start delay is waited separately.
    float Length() const { return 2.0f * _duration + _nextAnimationDelay; }

private:
    engine::Vector3 _sourceRotation;
    // The default tilts 35 degrees about z, which turns the element within its own plane.
    engine::Vector3 _animationRotation{0.0f, 0.0f, 35.0f};
    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _duration = 0.4f;
    float _nextAnimationDelay = 1.0f;
};

} // namespace game
