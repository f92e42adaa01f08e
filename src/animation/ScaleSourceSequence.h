#pragma once
// The base of the steps that scale an element and bring it back: each pass
// takes the element's scale as it starts, so it returns to that.

#include "SequenceAnimator.h"

#include "engine/Vector.h"

namespace game {

template <class Base> class ScaleSourceSequence : public Base {
public:
    void Setup(SequenceAnimator& sequenceAnimator) override {
        Base::Setup(sequenceAnimator);
        if (const engine::Transform* target = this->Target()) {
            _sourceScale = target->LocalScale();
        }
    }

protected:
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
};

} // namespace game
