/*
 * Keeps a rectangle at the minimum or preferred size of its content, each axis by its own setting.
 * While enabled, the component is registered with the canvas system, and the layout pass calls
 * SetLayout for one axis at a time. Enabling and disabling also mark the layout as changed, so
 * that the size is worked out afresh.
 */
#include "ContentSizeFitter.h"

#include "engine/ui/internal/CanvasSystem.h"
#include "engine/ui/internal/LayoutUtility.h"

#include "engine/Reflect.h"

#include <cmath>

namespace engine::ui {

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
    DescribeEnum<FitMode>({{FitMode::Unconstrained, "Unconstrained"},
                           {FitMode::MinSize, "MinSize"},
                           {FitMode::PreferredSize, "PreferredSize"}});
    type.Field("horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::_verticalFit);
}
ENGINE_DEFINE_TYPE(ContentSizeFitter)

void ContentSizeFitter::OnEnabled() {
    CanvasSystem::Get().AddSizeFitter(*this);
    MarkLayoutChanged(*this);
}
void ContentSizeFitter::OnDisabled() {
    CanvasSystem::Get().RemoveSizeFitter(*this);
    MarkLayoutChanged(*this);
}

void ContentSizeFitter::SetLayout(RectTransform::Axis axis) {
    RectTransform* rect = Object().GetRectTransform();
    const FitMode fit = axis == RectTransform::Axis::Horizontal ? _horizontalFit : _verticalFit;
    if (rect == nullptr || fit == FitMode::Unconstrained) {
        return;
    }
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                               : LayoutUtility::GetPreferredSize(*rect, axis);
    const float current = axis == RectTransform::Axis::Horizontal ? rect->Size().x : rect->Size().y;
    // A difference up to 1e-4 counts as settled and the rectangle is not written again: 100.00005
    // against 100 is left alone, 100.01 is set to 100.
    if (std::abs(current - size) > 1e-4f) {
        rect->SetSizeWithCurrentAnchors(axis, size);
    }
}

} // namespace engine::ui
