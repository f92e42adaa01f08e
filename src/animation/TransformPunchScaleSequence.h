#pragma once
// A world object's scale punch (PunchScaleSequence).

#include "PunchScaleSequence.h"
#include "TransformSequence.h"

namespace game {

class TransformPunchScaleSequence : public PunchScaleSequence<TransformSequence> {
    ENGINE_TYPE(TransformPunchScaleSequence, TransformSequence)
};

} // namespace game
