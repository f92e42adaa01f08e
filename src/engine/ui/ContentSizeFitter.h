#pragma once
// Sizes its own rectangle to what its content asks for: the text on it, or
// the children of the layout group on it (see LayoutSource.h). Each axis on
// its own: left alone, the minimum size, or the preferred size. The size
// grows around the pivot.

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutSource.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
    ENGINE_TYPE(ContentSizeFitter, Component)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode fit) {
        _horizontalFit = fit;
        MarkLayoutChanged(*this);
    }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode fit) {
        _verticalFit = fit;
        MarkLayoutChanged(*this);
    }

    // Run by the layout pass.
    void SetLayout(RectTransform::Axis axis);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace engine::ui
