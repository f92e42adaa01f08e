#pragma once
// A world object's scale pulse (SingleScaleSequence).

#include "SingleScaleSequence.h"
#include "TransformSequence.h"

namespace game {

class TransformSingleScaleSequence : public SingleScaleSequence<TransformSequence> {
    ENGINE_TYPE(TransformSingleScaleSequence, TransformSequence)
};

} // namespace game
