#include "TransformSequence.h"

#include "SequenceAnimator.h"

namespace game {

void TransformSequence::Setup(SequenceAnimator& sequenceAnimator) {
    SequenceStep::Setup(sequenceAnimator);
    _transform = sequenceAnimator.AnimatedTransform();
}

} // namespace game
