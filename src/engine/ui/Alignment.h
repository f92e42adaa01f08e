#pragma once
// Where content sits inside a rectangle: text in its box, children in a
// layout group.

#include "engine/Vector.h"

namespace engine::ui {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 at the left, 0.5 in the centre, 1 at the right.
inline float HorizontalFraction(Alignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
// 0 at the top, 0.5 in the middle, 1 at the bottom (measured downwards, the
// way lines of text and rows of a layout are laid out).
inline float FromTopFraction(Alignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

// Names the values for data ("UpperLeft", …); called by the types that use it.
void DescribeAlignment();

} // namespace engine::ui
