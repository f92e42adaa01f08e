#pragma once
// A UI element's scale punch (PunchScaleSequence).

#include "PunchScaleSequence.h"
#include "RectTransformSequence.h"

namespace game {

class RectTransformPunchScaleSequence : public PunchScaleSequence<RectTransformSequence> {
    ENGINE_TYPE(RectTransformPunchScaleSequence, RectTransformSequence)
};

} // namespace game
