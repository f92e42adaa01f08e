/*
 * Works out a UI element's rectangle and local position from its anchors, pivot, offset and size,
 * relative to the parent's rectangle. GetRect asks the parent for its rectangle in turn, so a
 * question can climb the hierarchy until a cached answer or a parent of another type is met.
 * Setters store their value, mark the transform as moved so that cached results go stale, and then
 * tell the single layout hook.
 */
#include "RectTransform.h"

#include "Reflect.h"
#include "SceneObject.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>&) {}
ENGINE_DEFINE_TYPE(RectTransform)

namespace {
RectTransform::LayoutHook g_layoutHook = nullptr;
} // namespace

void RectTransform::SetLayoutHook(LayoutHook hook) {
    // One hook serves all elements: a new one replaces the last, and null turns the notices off.
    g_layoutHook = hook;
}

void RectTransform::LayoutChanged() {
    if (g_layoutHook != nullptr) {
        g_layoutHook(*this);
    }
}

void RectTransform::OnPlaceChanged(Transform* previousParent) {
    // The old parent is told only when the element really left it and it is a RectTransform, which
    // also makes the cast valid. A move among siblings reports just this element.
    if (previousParent != nullptr && previousParent != Parent() &&
        previousParent->Type().IsA(RectTransform::StaticType())) {
        static_cast<RectTransform*>(previousParent)->LayoutChanged();
    }
    LayoutChanged();
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = Parent();
    if (parent != nullptr && parent->Type().IsA(RectTransform::StaticType())) {
        return static_cast<const RectTransform*>(parent)->GetRect();
    }
    // Without a RectTransform above, anchors span nothing: the size is the size delta alone.
    return {};
}

Rect RectTransform::GetRect() const {
    // Up to date first: a version is final only once the pose is current
    // (while a transform waits to be brought up to date, further changes
    // above it leave its version as it is).
    LocalToWorld();
    if (_rectVersion == Version()) {
        return _rect;
    }
    const Rect parent = ParentRect();
    const float width = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float height = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    // The origin is the pivot, so the corner lies at minus the pivot's share of the size. With a
    // parent 800 wide, anchors 0 to 1, size delta -20 and pivot 0.5, the width is 780 and x is
    // -390.
    _rect = {-_pivot.x * width, -_pivot.y * height, width, height};
    _rectVersion = Version();
    return _rect;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The point of the parent's rectangle the anchored position is measured
    // from: between the anchors, at the pivot's fraction.
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

Vector3 RectTransform::ComputeLocalPosition() const {
    const Vector2 reference = AnchorReference(ParentRect());
    return {reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y, _localPosition.z};
}

void RectTransform::StoreLocalPosition(const Vector3& position) {
    const Vector2 reference = AnchorReference(ParentRect());
    // The reverse of ComputeLocalPosition: the anchor reference is taken off again, so that
    // computing the position later yields the one given here. Depth has no anchor and is stored as
    // it is.
    _anchoredPosition = {position.x - reference.x, position.y - reference.y};
    _localPosition.z = position.z;
    LayoutChanged();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    _anchorMin = value;
    MarkMoved();
    LayoutChanged();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    _anchorMax = value;
    MarkMoved();
    LayoutChanged();
}

// Sets both anchors with one notice, so the layout does not hear of a state with only one of them
// changed.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    MarkMoved();
    LayoutChanged();
}

void RectTransform::SetPivot(Vector2 value) {
    _pivot = value;
    MarkMoved();
    LayoutChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    _anchoredPosition = value;
    MarkMoved();
    LayoutChanged();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    _sizeDelta = value;
    MarkMoved();
    LayoutChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    if (axis == Axis::Horizontal) {
        // Solves GetRect's width formula for the size delta. With a parent 800 wide, anchors 0.25
        // to 0.75 and a wanted size of 300, it is 300 - 400 = -100. Only the delta is kept, so a
        // later change of the parent's size changes this one too.
        _sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
    }
    MarkMoved();
    LayoutChanged();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = GetRect();
    corners[0] = TransformPoint({r.XMin(), r.YMin(), 0});
    corners[1] = TransformPoint({r.XMin(), r.YMax(), 0});
    corners[2] = TransformPoint({r.XMax(), r.YMax(), 0});
    corners[3] = TransformPoint({r.XMax(), r.YMin(), 0});
}

} // namespace engine
