/*
 * Polls the enabled layout sources on a rectangle's object for their sizes, and writes a place and
 * size back to a child. The three size queries share one arbitration by priority and value, with 0
 * as the answer when no source speaks. Placement pins the child to the left or top edge and leaves
 * alone those properties that already hold the wanted value.
 */
#include "engine/ui/internal/LayoutUtility.h"

#include "engine/ui/internal/ComponentCast.h"
#include "LayoutSource.h"

#include "engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine::ui::LayoutUtility {

namespace {

template <class Get> float LayoutProperty(const RectTransform& rect, Get get, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& component : rect.Object().Components()) {
        const auto* source = CastTo<LayoutSource>(component.get());
        if (source == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        const float value = get(*source);
        // A silent source is skipped before its priority is looked at, so it cannot mute a lower
        // one. With priority 1 reporting -1 and two sources of priority 0 reporting 30 and 50, the
        // result is 50.
        if (value < 0.0f) {
            continue;
        }
        const int priority = source->LayoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

int Index(RectTransform::Axis axis) {
    return static_cast<int>(axis);
}

bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f;
}

} // namespace

float GetMinSize(const RectTransform& rect, RectTransform::Axis axis) {
    return LayoutProperty(
        rect, [axis](const LayoutSource& s) { return s.MinSize(axis); }, 0.0f);
}

float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis) {
    const float preferred = LayoutProperty(
        rect, [axis](const LayoutSource& s) { return s.PreferredSize(axis); }, 0.0f);
    // The preferred size does not fall below the minimum: minimum 80 and preferred 50 give 80.
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis) {
    return LayoutProperty(
        rect, [axis](const LayoutSource& s) { return s.FlexibleSize(axis); }, 0.0f);
}

bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& component : rect.Object().Components()) {
        const auto* source = CastTo<LayoutSource>(component.get());
        // One enabled source is enough here; priorities do not count.
        if (source != nullptr && component->IsActiveAndEnabled() && source->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

void SetChildAlongAxis(RectTransform& child, RectTransform::Axis axis, float position, float size) {
    const int i = Index(axis);
    // Horizontal positions run from the left edge, vertical ones from the top.
    const bool fromTop = axis == RectTransform::Axis::Vertical;
    const float edge = fromTop ? 1.0f : 0.0f;
    Vector2 anchorMin = child.AnchorMin();
    Vector2 anchorMax = child.AnchorMax();
    Vector2 sizeDelta = child.SizeDelta();
    Vector2 anchored = child.AnchoredPosition();
    float* minAxis = i == 0 ? &anchorMin.x : &anchorMin.y;
    float* maxAxis = i == 0 ? &anchorMax.x : &anchorMax.y;
    float* sizeAxis = i == 0 ? &sizeDelta.x : &sizeDelta.y;
    float* positionAxis = i == 0 ? &anchored.x : &anchored.y;
    *minAxis = edge;
    *maxAxis = edge;
    // A negative size keeps the child's own size, which still enters the position below.
    if (size >= 0.0f) {
        *sizeAxis = size;
    }
    // The anchored position is that of the pivot. For position 10, size 40 and pivot 0.5 it
    // becomes 30 horizontally and -30 vertically.
    const float pivot = i == 0 ? child.Pivot().x : child.Pivot().y;
    *positionAxis = fromTop ? -position - *sizeAxis * (1.0f - pivot) : position + *sizeAxis * pivot;
    if (anchorMin != child.AnchorMin() || anchorMax != child.AnchorMax()) {
        child.SetAnchors(anchorMin, anchorMax);
    }
    // Changing a rectangle marks the layout as changed, so differences that are mere rounding are
    // not written.
    if (!Near(sizeDelta.x, child.SizeDelta().x) || !Near(sizeDelta.y, child.SizeDelta().y)) {
        child.SetSizeDelta(sizeDelta);
    }
    if (!Near(anchored.x, child.AnchoredPosition().x) || !Near(anchored.y, child.AnchoredPosition().y)) {
        child.SetAnchoredPosition(anchored);
    }
}

} // namespace engine::ui::LayoutUtility
