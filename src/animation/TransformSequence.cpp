/*
 * Takes the animator's transform afresh at each Setup, so a transform changed during play counts
 * from the next step on.
 */
#include "TransformSequence.h"

#include "SequenceAnimator.h"

#include "engine/Reflect.h"

namespace game {

void TransformSequence::Describe(engine::TypeBuilder<TransformSequence>&) {}
ENGINE_DEFINE_TYPE(TransformSequence)

void TransformSequence::Setup(SequenceAnimator& sequenceAnimator) {
    SequenceStep::Setup(sequenceAnimator);
    _transform = sequenceAnimator.AnimatedTransform();
}

} // namespace game
