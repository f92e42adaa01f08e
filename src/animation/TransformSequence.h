#pragma once
// A step of a world object's sequence animator; it moves the animator's transform.

#include "SequenceStep.h"

#include "engine/Transform.h"

namespace game {

class TransformSequence : public SequenceStep {
    ENGINE_TYPE(TransformSequence, SequenceStep)
public:
    void Setup(SequenceAnimator& sequenceAnimator) override;

protected:
    engine::Transform* Target() const { return _transform.Get(); }

private:
    engine::Ref<engine::Transform> _transform;
};

} // namespace game
