#pragma once
// A UI element's scale pulse (SingleScaleSequence).

#include "RectTransformSequence.h"
#include "SingleScaleSequence.h"

namespace game {

class RectTransformSingleScaleSequence : public SingleScaleSequence<RectTransformSequence> {};

} // namespace game
