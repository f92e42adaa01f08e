#pragma once
// Internal to the UI module: the sizes an element asks for, from every
// enabled LayoutSource on its object (see LayoutSource.h).

#include "engine/RectTransform.h"

namespace engine::ui::LayoutUtility {

float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
// Never less than the minimum.
float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);
bool IgnoresLayout(const RectTransform& rect);

// Moves a child to `position` from its parent's left edge (horizontal) or top
// edge (vertical) and, when `size` is not negative, sizes it.
void SetChildAlongAxis(RectTransform& child, RectTransform::Axis axis, float position, float size = -1.0f);

} // namespace engine::ui::LayoutUtility
