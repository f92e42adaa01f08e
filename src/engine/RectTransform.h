#pragma once
// The transform of a UI element: a rectangle placed by anchors (fractions of
// the parent's rectangle), a pivot (a fraction of its own rectangle), an
// anchored position (the pivot's offset from the anchor point) and a size delta
// (its size beyond the anchors' span). Its local position follows from these
// and the parent's rectangle.

#include "Rect.h"
#include "Transform.h"

namespace engine {

class RectTransform : public Transform {
    ENGINE_TYPE(RectTransform, Transform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    // The size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this element's own space (the pivot is at the origin).
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    // Told whenever a rectangle may have to be laid out again: its anchors,
    // pivot, size or anchored position changed, it got a new parent or place
    // among its siblings (then also told for the parent it left), or its
    // object was switched on or off. The UI's layout listens, so that it lays
    // out only what changed. Rotation and scale are not layout's business.
    using LayoutHook = void (*)(RectTransform& changed);
    static void SetLayoutHook(LayoutHook hook);

protected:
    Vector3 ComputeLocalPosition() const override;
    void StoreLocalPosition(const Vector3& position) override;
    void OnPlaceChanged(Transform* previousParent) override;
    void OnEnabled() override { LayoutChanged(); }
    void OnDisabled() override { LayoutChanged(); }

private:
    friend class SceneBuilder;
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void LayoutChanged();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    // GetRect() as of a version of this transform. Anything that changes the
    // rectangle (its own values, an ancestor's, a new parent) moves the
    // version on, so layout and hit tests do not walk up to the canvas for
    // every question.
    mutable Rect _rect;
    mutable std::uint64_t _rectVersion = 0; // no version is 0
};

} // namespace engine
