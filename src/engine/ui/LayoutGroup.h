#pragma once
// Lays out the active children of its object in a row (HorizontalLayoutGroup)
// or a column (VerticalLayoutGroup), from the left or from the top, inside
// its padding and with `spacing` between children. Children that sit outside
// the layout (a LayoutElement with ignoreLayout) are left alone.
//
// With childControlWidth/Height a child is sized between its minimum and
// preferred size (by how much room there is) plus its share of the room
// left over by flexible size; otherwise it keeps its own size and is only
// placed. Force expand counts every child as flexible at least 1, so the
// children share the whole rectangle. Across the row (or column) each child
// fills the row up to its preferred size (all of it when flexible), placed
// by childAlignment. The group reports the space its children need as its
// own layout size, for a ContentSizeFitter or a group above it.

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/LayoutSource.h"

#include <array>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace engine::ui {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    static void Describe(FieldListBuilder<RectOffset>& fields);
};

class LayoutGroup : public Component, public LayoutSource {
    ENGINE_TYPE(LayoutGroup, Component)
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { Relayout(_padding, padding); }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { Relayout(_spacing, spacing); }
    Alignment ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(Alignment alignment) { Relayout(_childAlignment, alignment); }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool control) { Relayout(_childControlWidth, control); }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool control) { Relayout(_childControlHeight, control); }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand) { Relayout(_childForceExpandWidth, expand); }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand) { Relayout(_childForceExpandHeight, expand); }

    // Run by the layout pass: the sizes the children need (bottom-up), then
    // the children's places (top-down).
    void CalculateLayoutInput(RectTransform::Axis axis);
    void SetLayout(RectTransform::Axis axis);

    float MinSize(RectTransform::Axis axis) const override { return _totalMin[Index(axis)]; }
    float PreferredSize(RectTransform::Axis axis) const override { return _totalPreferred[Index(axis)]; }
    float FlexibleSize(RectTransform::Axis axis) const override { return _totalFlexible[Index(axis)]; }

protected:
    virtual bool IsVertical() const = 0;
    void OnEnabled() override;
    void OnDisabled() override;

    RectOffset _padding;
    float _spacing = 0.0f;
    Alignment _childAlignment = Alignment::UpperLeft;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;

private:
    template <class T> void Relayout(T& field, const T& value) {
        field = value;
        MarkLayoutChanged(*this);
    }
    static int Index(RectTransform::Axis axis) { return static_cast<int>(axis); }
    void CollectChildren();
    void ChildSizes(const RectTransform& child, RectTransform::Axis axis, float& min, float& preferred,
                    float& flexible) const;
    float StartOffset(RectTransform::Axis axis, float requiredWithoutPadding) const;
    float PaddingAlong(RectTransform::Axis axis) const;

    std::vector<RectTransform*> _children;
    std::array<float, 2> _totalMin{};
    std::array<float, 2> _totalPreferred{};
    std::array<float, 2> _totalFlexible{};
};

} // namespace engine::ui
