#pragma once
// Scales an element to a size and back, then rests; the same step for UI
// elements and world objects (Base gives the transform).

#include "ScaleSourceSequence.h"

#include "engine/Vector.h"
#include "engine/tween/Tween.h"

namespace game {

template <class Base> class SingleScaleSequence : public ScaleSourceSequence<Base> {
public:
    engine::Routine Animation() override {
        co_await this->WaitFor(_startDelay);
        if (engine::Transform* target = this->Target()) {
            const engine::Vector3 scaled{_animationScale.x, _animationScale.y, this->_sourceScale.z};
            this->NewSequence()
                .Append(engine::Tween::Scale(*target, scaled, _duration).SetEase(_ease))
                .Append(engine::Tween::Scale(*target, this->_sourceScale, _duration).SetEase(_ease));
        }
        co_await this->WaitFor(Length());
        this->Next();
    }
    float Length() const { return 2.0f * _duration + _nextAnimationDelay; }

    // The settings, for the UI and the world kind alike.
    template <class Kind> static void DescribeFields(engine::TypeBuilder<Kind>& type) {
        type.Field("_animationScale", &Kind::_animationScale)
            .Field("_ease", &Kind::_ease)
            .Field("_startDelay", &Kind::_startDelay)
            .Field("_duration", &Kind::_duration)
            .Field("_nextAnimationDelay", &Kind::_nextAnimationDelay);
    }

protected:
    engine::Vector2 _animationScale{1.04f, 1.04f};
    engine::Ease _ease = engine::Ease::OutSine;
    float _startDelay = 0.0f;
    float _duration = 0.4f;
    float _nextAnimationDelay = 1.0f;
};

} // namespace game
