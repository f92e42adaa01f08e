#pragma once
// Overrides the sizes an element reports to layout (see LayoutSource.h): any
// value of 0 or more wins over what its image or text would say. With
// ignoreLayout the element is left out of its parent's layout group.

#include "engine/Component.h"
#include "engine/ui/LayoutSource.h"

namespace engine::ui {

class LayoutElement : public Component, public LayoutSource {
    ENGINE_TYPE(LayoutElement, Component)
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) {
        _ignoreLayout = ignore;
        MarkLayoutChanged(*this);
    }
    float MinSize(RectTransform::Axis axis) const override { return Pick(axis, _minWidth, _minHeight); }
    float PreferredSize(RectTransform::Axis axis) const override {
        return Pick(axis, _preferredWidth, _preferredHeight);
    }
    float FlexibleSize(RectTransform::Axis axis) const override {
        return Pick(axis, _flexibleWidth, _flexibleHeight);
    }
    int LayoutPriority() const override { return _layoutPriority; }

    // Negative values: nothing to say.
    void SetMinSize(float width, float height) {
        _minWidth = width;
        _minHeight = height;
        MarkLayoutChanged(*this);
    }
    void SetPreferredSize(float width, float height) {
        _preferredWidth = width;
        _preferredHeight = height;
        MarkLayoutChanged(*this);
    }
    void SetFlexibleSize(float width, float height) {
        _flexibleWidth = width;
        _flexibleHeight = height;
        MarkLayoutChanged(*this);
    }

protected:
    void OnEnabled() override { MarkLayoutChanged(*this); }
    void OnDisabled() override { MarkLayoutChanged(*this); }

private:
    static float Pick(RectTransform::Axis axis, float width, float height) {
        return axis == RectTransform::Axis::Horizontal ? width : height;
    }

    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

} // namespace engine::ui
