/*
 * Places UI rectangles by writing preset anchors or by moving the pivot. Each preset passes a
 * minimum and a maximum corner as fractions of the parent, with x running from left to right and y
 * from bottom to top. The presets change nothing but the anchors, while SetPivot also corrects the
 * local position.
 */
#include "RectTransformExtension.h"

#include <cmath>
#include <numbers>

namespace game {

void RectTransformExtension::SetTopLeftAnchor(engine::RectTransform& rectTransform) {
    // Equal corners pin the rectangle to one point of the parent.
    rectTransform.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
}

void RectTransformExtension::SetTopCenterAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
}

void RectTransformExtension::SetTopRightAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
}

void RectTransformExtension::SetTopStretchAnchor(engine::RectTransform& rectTransform) {
    // The corners differ in x only, so the width follows the parent while the height does not.
    rectTransform.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
}

void RectTransformExtension::SetMiddleLeftAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
}

void RectTransformExtension::SetMiddleCenterAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
}

void RectTransformExtension::SetMiddleRightAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
}

void RectTransformExtension::SetMiddleStretchAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
}

void RectTransformExtension::SetBottomLeftAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
}

void RectTransformExtension::SetBottomCenterAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
}

void RectTransformExtension::SetBottomRightAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
}

void RectTransformExtension::SetBottomStretchAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
}

void RectTransformExtension::SetStretchLeftAnchor(engine::RectTransform& rectTransform) {
    // Here the corners differ in y only, so the height follows the parent.
    rectTransform.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
}

void RectTransformExtension::SetStretchCenterAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
}

void RectTransformExtension::SetStretchRightAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
}

void RectTransformExtension::SetStretchStretchAnchor(engine::RectTransform& rectTransform) {
    rectTransform.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
}

// Shifts the position against the pivot change, scaled and turned by the z rotation. Moving pivot
// x from 0 to 0.5 at size 100 and scale 1 gives dx = -50: unrotated, x grows by 50; at 90 degrees,
// y does.
void RectTransformExtension::SetPivot(engine::RectTransform& rectTransform, engine::Vector2 pivot) {
    const engine::Vector2 oldPivot = rectTransform.Pivot();
    const engine::Vector2 size = rectTransform.SizeDelta();
    const engine::Vector3 scale = rectTransform.LocalScale();
    float degrees = std::fmod(rectTransform.EulerAngles().z, 360.0f);
    // std::fmod keeps the sign of its first argument, so -90 stays -90 and becomes 270 here.
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    const float theta = degrees * std::numbers::pi_v<float> / 180.0f;
    const float dx = (oldPivot.x - pivot.x) * size.x * scale.x;
    const float dy = (oldPivot.y - pivot.y) * size.y * scale.y;
    rectTransform.SetPivot(pivot);
    // Read after SetPivot, so the correction starts from whatever position that call leaves.
    const engine::Vector3 position = rectTransform.LocalPosition();
    const float cosTheta = std::cos(theta);
    const float sinTheta = std::sin(theta);
    rectTransform.SetLocalPosition({position.x - (dx * cosTheta - dy * sinTheta),
                                    position.y - (dx * sinTheta + dy * cosTheta), position.z});
}

} // namespace game
