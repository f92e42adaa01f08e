#pragma once
// A step of a UI element's sequence animator; it moves the animator's rect.

#include "SequenceStep.h"

#include "engine/RectTransform.h"

namespace game {

class RectTransformSequence : public SequenceStep {
    ENGINE_TYPE(RectTransformSequence, SequenceStep)
public:
    void Setup(SequenceAnimator& sequenceAnimator) override;

protected:
    engine::RectTransform* Rect() const { return _rectTransform.Get(); }
    engine::Transform* Target() const { return _rectTransform.Get(); }

private:
    engine::Ref<engine::RectTransform> _rectTransform;
};

} // namespace game
