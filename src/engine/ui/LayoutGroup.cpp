/*
 * Computes how much room a row or column of children needs, then places the children in the room
 * the group was given. Both passes work on one axis at a time, and CalculateLayoutInput must run
 * before SetLayout for the same axis, because the totals it stores decide how SetLayout shares out
 * space along the group's direction. Across that direction each child is handled alone and the
 * totals are not read. Both passes gather the children afresh and measure them through ChildSizes,
 * so they judge a child by the same rules.
 */
#include "LayoutGroup.h"

#include "engine/ui/internal/CanvasSystem.h"
#include "engine/ui/internal/LayoutUtility.h"

#include "engine/MathUtil.h"
#include "engine/Reflect.h"

#include <algorithm>

namespace engine::ui {

void RectOffset::Describe(FieldListBuilder<RectOffset>& fields) {
    fields.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    DescribeAlignment();
    // The totals are left out because CalculateLayoutInput derives them again. Member pointers do
    // not go through Relayout, so a write through them does not by itself mark the layout as
    // changed.
    type.Field("padding", &LayoutGroup::_padding)
        .Field("spacing", &LayoutGroup::_spacing)
        .Field("childAlignment", &LayoutGroup::_childAlignment)
        .Field("childControlWidth", &LayoutGroup::_childControlWidth)
        .Field("childControlHeight", &LayoutGroup::_childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::_childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::_childForceExpandHeight);
}
ENGINE_DEFINE_TYPE(LayoutGroup)

void LayoutGroup::OnEnabled() {
    // The system is handed a reference to this group, so this call and the removal in OnDisabled
    // must stay paired.
    CanvasSystem::Get().AddLayoutGroup(*this);
    MarkLayoutChanged(*this);
}
void LayoutGroup::OnDisabled() {
    CanvasSystem::Get().RemoveLayoutGroup(*this);
    MarkLayoutChanged(*this);
}

// Keeps the order of the transform's children, which becomes the order of placement. Inactive
// children, those without a rect transform and those that opt out take no room and are not moved.
void LayoutGroup::CollectChildren() {
    _children.clear();
    for (Transform* child : GetTransform().Children()) {
        RectTransform* rect = child->Object().GetRectTransform();
        if (rect != nullptr && child->Object().ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*rect)) {
            _children.push_back(rect);
        }
    }
}

float LayoutGroup::PaddingAlong(RectTransform::Axis axis) const {
    return static_cast<float>(axis == RectTransform::Axis::Horizontal ? _padding.Horizontal()
                                                                      : _padding.Vertical());
}

// An uncontrolled child reports its own size as both minimum and preferred, so its cell cannot
// shrink below it. Force expand applies to uncontrolled children too: the cell then grows while
// the child keeps its size and is aligned inside.
void LayoutGroup::ChildSizes(const RectTransform& child, RectTransform::Axis axis, float& min,
                             float& preferred, float& flexible) const {
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    const bool control = horizontal ? _childControlWidth : _childControlHeight;
    const bool forceExpand = horizontal ? _childForceExpandWidth : _childForceExpandHeight;
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = horizontal ? child.SizeDelta().x : child.SizeDelta().y;
        preferred = min;
        flexible = 0.0f;
    }
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void LayoutGroup::CalculateLayoutInput(RectTransform::Axis axis) {
    CollectChildren();
    const float padding = PaddingAlong(axis);
    // Across the group's direction each child needs the whole span on its own.
    const bool across = IsVertical() != (axis == RectTransform::Axis::Vertical);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (const RectTransform* child : _children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        // With a padding of 10, a spacing of 5 and minimums of 20 and 30, the total is 30 + 10 =
        // 40 across, and 20 + 5 + 30 + 10 = 65 along.
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, but the last one has no neighbour to be kept
    // from.
    if (!across && !_children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    const int i = Index(axis);
    _totalMin[i] = totalMin;
    // Keeping preferred at or above the minimum means the division in SetLayout never has a
    // negative divisor.
    _totalPreferred[i] = std::max(totalMin, totalPreferred);
    _totalFlexible[i] = totalFlexible;
}

// Gives the leading padding plus the aligned part of the spare room. In a width of 200 with
// padding 10 on both sides, content of 100 leaves 80, so a fraction of 0.5 starts it at 50. When
// the content is too large the surplus is negative and the start moves back. The caller must have
// checked the rect transform for null.
float LayoutGroup::StartOffset(RectTransform::Axis axis, float requiredWithoutPadding) const {
    const RectTransform* rect = Object().GetRectTransform();
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    const float available = horizontal ? rect->Size().x : rect->Size().y;
    const float surplus = available - (requiredWithoutPadding + PaddingAlong(axis));
    const float alignment =
        horizontal ? HorizontalFraction(_childAlignment) : FromTopFraction(_childAlignment);
    return static_cast<float>(horizontal ? _padding.left : _padding.top) + surplus * alignment;
}

void LayoutGroup::SetLayout(RectTransform::Axis axis) {
    const RectTransform* rect = Object().GetRectTransform();
    if (rect == nullptr) {
        return;
    }
    CollectChildren();
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    const int i = Index(axis);
    const float size = horizontal ? rect->Size().x : rect->Size().y;
    const bool control = horizontal ? _childControlWidth : _childControlHeight;
    const float alignment =
        horizontal ? HorizontalFraction(_childAlignment) : FromTopFraction(_childAlignment);
    const bool across = IsVertical() != !horizontal;
    auto ownSize = [horizontal](const RectTransform& child) {
        return horizontal ? child.SizeDelta().x : child.SizeDelta().y;
    };

    if (across) {
        const float inner = size - PaddingAlong(axis);
        for (RectTransform* child : _children) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            ChildSizes(*child, axis, min, preferred, flexible);
            // With a size of 100 and an inner span of 80, a child with minimum 10 and preferred 50
            // gets 50, or 80 if it is flexible. A minimum above the inner span wins, and the child
            // overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                LayoutUtility::SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offsetInCell = (required - ownSize(*child)) * alignment;
                LayoutUtility::SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float position = static_cast<float>(horizontal ? _padding.left : _padding.top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - _totalPreferred[i];
    if (surplus > 0.0f) {
        if (_totalFlexible[i] == 0.0f) {
            // No child can grow, so the whole block is aligned instead. Padding is taken off the
            // total because StartOffset adds it again.
            position = StartOffset(axis, _totalPreferred[i] - PaddingAlong(axis));
        } else {
            // A surplus of 100 over flexible sizes 1 and 3 gives 25 per unit, so the children grow
            // by 25 and 75.
            flexibleMultiplier = surplus / _totalFlexible[i];
        }
    }
    float minToPreferred = 0.0f;
    // Tells how far all children move from minimum to preferred: a size of 150 between totals of
    // 100 and 200 gives 0.5. Below the total minimum it stays 0 and the children overflow. The
    // test avoids dividing by zero when the totals are equal.
    if (_totalMin[i] != _totalPreferred[i]) {
        minToPreferred = Mathf::Clamp01((size - _totalMin[i]) / (_totalPreferred[i] - _totalMin[i]));
    }
    for (RectTransform* child : _children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = Mathf::Lerp(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
        if (control) {
            LayoutUtility::SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float offsetInCell = (childSize - ownSize(*child)) * alignment;
            LayoutUtility::SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child in a grown
        // cell still keeps its neighbours at the right distance.
        position += childSize + _spacing;
    }
}

} // namespace engine::ui
