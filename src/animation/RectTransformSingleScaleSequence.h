#pragma once
// A UI element's scale pulse (SingleScaleSequence).

#include "RectTransformSequence.h"
#include "SingleScaleSequence.h"

namespace game {

class RectTransformSingleScaleSequence : public SingleScaleSequence<RectTransformSequence> {
    ENGINE_TYPE(RectTransformSingleScaleSequence, RectTransformSequence)
};

} // namespace game
