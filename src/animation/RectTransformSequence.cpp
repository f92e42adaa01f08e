/*
 * Gives UI steps their rect by casting the animator's transform; one that is not a RectTransform
 * leaves it null, which the steps check before animating.
 */
#include "RectTransformSequence.h"

#include "SequenceAnimator.h"

#include "engine/Reflect.h"

namespace game {

void RectTransformSequence::Describe(engine::TypeBuilder<RectTransformSequence>&) {}
ENGINE_DEFINE_TYPE(RectTransformSequence)

void RectTransformSequence::Setup(SequenceAnimator& sequenceAnimator) {
    SequenceStep::Setup(sequenceAnimator);
    _rectTransform = dynamic_cast<engine::RectTransform*>(sequenceAnimator.AnimatedTransform());
}

} // namespace game
