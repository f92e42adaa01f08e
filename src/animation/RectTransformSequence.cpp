#include "RectTransformSequence.h"

#include "SequenceAnimator.h"

namespace game {

void RectTransformSequence::Setup(SequenceAnimator& sequenceAnimator) {
    SequenceStep::Setup(sequenceAnimator);
    _rectTransform = dynamic_cast<engine::RectTransform*>(sequenceAnimator.AnimatedTransform());
}

} // namespace game
