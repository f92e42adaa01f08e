#pragma once
// What a UI element reports about its size to the layout group it sits in
// and to a content-size fitter on its own object. A negative value means
// "nothing to say"; when several components of one object answer, the one of
// the highest priority wins, and among equals the largest value.

#include "engine/RectTransform.h"

namespace engine {
class Component;
}

namespace engine::ui {

// What an element reports (or how a group places its children) changed: the
// next layout pass lays out the part of its canvas that depends on it. The
// setters of the layout sources call this; so does anything that changes a
// rectangle, its place or its being on (see RectTransform::SetLayoutHook).
void MarkLayoutChanged(const Component& changed);

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float MinSize(RectTransform::Axis) const { return -1.0f; }
    virtual float PreferredSize(RectTransform::Axis) const { return -1.0f; }
    virtual float FlexibleSize(RectTransform::Axis) const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
    // Excluded from the layout group of its parent.
    virtual bool IgnoreLayout() const { return false; }
};

} // namespace engine::ui
