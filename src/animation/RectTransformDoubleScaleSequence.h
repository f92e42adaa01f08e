#pragma once
// Two beats of a UI element's scale, a small one and a bigger one, then a rest.
// The step's ease shapes the whole chain.

#include "RectTransformSequence.h"

#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace game {

class RectTransformDoubleScaleSequence : public RectTransformSequence {
    ENGINE_TYPE(RectTransformDoubleScaleSequence, RectTransformSequence)
public:
    static constexpr float kSettleSeconds = 0.05f;

    void Setup(SequenceAnimator& sequenceAnimator) override;
    engine::Routine Animation() override;
    float Length() const {
        return 2.0f * _firstScaleDuration + 2.0f * _secondScaleDuration + kSettleSeconds + _nextAnimationDelay;
    }

private:
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _animationFirstScale{1.04f, 1.04f, 1.04f};
    engine::Vector3 _animationSecondScale{1.08f, 1.08f, 1.08f};
    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _firstScaleDuration = 0.2f;
    float _secondScaleDuration = 0.2f;
    float _nextAnimationDelay = 0.8f;
};

} // namespace game
