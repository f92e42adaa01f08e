#pragma once
// Punches an element's scale (it springs out and back, swinging less and
// less), then rests; the same step for UI elements and world objects.

#include "ScaleSourceSequence.h"

#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace game {

template <class Base> class PunchScaleSequence : public ScaleSourceSequence<Base> {
public:
    // The punch always lands back on the source; this much more lets it settle.
    static constexpr float kSettleSeconds = 0.05f;

    engine::Routine Animation() override {
        co_await this->WaitFor(_startDelay);
        if (engine::Transform* target = this->Target()) {
            this->NewSequence().Append(engine::Tween::PunchScale(*target, _animationPunchScale, _duration,
                                                                 {_animationVibrato, _animationElasticity})
                                           .SetEase(_ease));
        }
        co_await this->WaitFor(Length());
        this->Next();
    }
    float Length() const { return _duration + kSettleSeconds + _nextAnimationDelay; }

    // The settings, for the UI and the world kind alike.
    template <class Kind> static void DescribeFields(engine::TypeBuilder<Kind>& type) {
        type.Field("_animationPunchScale", &Kind::_animationPunchScale)
            .Field("_animationVibrato", &Kind::_animationVibrato, engine::FieldRange(5, 20))
            .Field("_animationElasticity", &Kind::_animationElasticity, engine::FieldRange(0, 1))
            .Field("_ease", &Kind::_ease)
            .Field("_startDelay", &Kind::_startDelay)
            .Field("_duration", &Kind::_duration)
            .Field("_nextAnimationDelay", &Kind::_nextAnimationDelay);
    }

protected:
    engine::Vector3 _animationPunchScale{0.05f, 0.05f, 0.05f};
    int _animationVibrato = 8;
    float _animationElasticity = 1.0f;
    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _duration = 0.4f;
    float _nextAnimationDelay = 1.0f;
};

} // namespace game
