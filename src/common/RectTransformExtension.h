#pragma once
// Anchor presets for UI elements and a pivot change that keeps the element
// where it is on screen.

#include "engine/RectTransform.h"

namespace game {

class RectTransformExtension {
public:
    RectTransformExtension() = delete;

    static void SetTopLeftAnchor(engine::RectTransform& rectTransform);
    static void SetTopCenterAnchor(engine::RectTransform& rectTransform);
    static void SetTopRightAnchor(engine::RectTransform& rectTransform);
    static void SetTopStretchAnchor(engine::RectTransform& rectTransform);
    static void SetMiddleLeftAnchor(engine::RectTransform& rectTransform);
    static void SetMiddleCenterAnchor(engine::RectTransform& rectTransform);
    static void SetMiddleRightAnchor(engine::RectTransform& rectTransform);
    static void SetMiddleStretchAnchor(engine::RectTransform& rectTransform);
    static void SetBottomLeftAnchor(engine::RectTransform& rectTransform);
    static void SetBottomCenterAnchor(engine::RectTransform& rectTransform);
    static void SetBottomRightAnchor(engine::RectTransform& rectTransform);
    static void SetBottomStretchAnchor(engine::RectTransform& rectTransform);
    static void SetStretchLeftAnchor(engine::RectTransform& rectTransform);
    static void SetStretchCenterAnchor(engine::RectTransform& rectTransform);
    static void SetStretchRightAnchor(engine::RectTransform& rectTransform);
    static void SetStretchStretchAnchor(engine::RectTransform& rectTransform);

    // Changes the pivot and moves the local position against it, so the
    // element's corners stay put (for anchors that do not stretch).
    static void SetPivot(engine::RectTransform& rectTransform, engine::Vector2 pivot);
};

} // namespace game
