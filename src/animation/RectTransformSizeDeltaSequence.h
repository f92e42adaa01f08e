#pragma once
// Resizes a UI element to a size delta and back, then rests.

#include "RectTransformSequence.h"

#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace game {

class RectTransformSizeDeltaSequence : public RectTransformSequence {
    ENGINE_TYPE(RectTransformSizeDeltaSequence, RectTransformSequence)
public:
    void Setup(SequenceAnimator& sequenceAnimator) override;
    engine::Routine Animation() override;
    float Length() const { return 2.0f * _duration + _nextAnimationDelay; }

private:
    engine::Vector2 _sourceSizeDelta;
    engine::Vector2 _animationSizeDelta;
    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _duration = 0.4f;
    float _nextAnimationDelay = 1.0f;
};

} // namespace game
