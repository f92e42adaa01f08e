#pragma once
// Clips the elements below it to its rectangle, for drawing and for pointer
// rays alike (a scroll view's viewport). The clip is the rectangle's bounding
// box on screen.

#include "engine/Component.h"

namespace engine::ui {

class RectMask2D : public Component {
    ENGINE_TYPE(RectMask2D, Component)
};

} // namespace engine::ui
