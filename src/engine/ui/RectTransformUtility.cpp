/*
 * Casts a ray from a screen point onto a rectangle's plane and turns the meeting point into world
 * or local coordinates, which decide whether the point hits. With a camera the ray starts at its
 * near plane, without one at z 0. ScreenHitFrame keeps the pose the test without a camera needs,
 * so a stored frame must be taken anew once the rectangle changes.
 */
#include "RectTransformUtility.h"

#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera) {
    Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    Vector3 direction = Vector3::Forward();
    if (camera != nullptr) {
        const float near = camera->NearClipPlane();
        origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, near});
        // A second point one unit deeper gives the direction without asking for the kind of
        // projection. Its length need not be 1, since the distance below counts in multiples of
        // it.
        direction = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, near + 1.0f}) - origin;
    }
    const Vector3 normal = rect.Forward();
    const float facing = Vector3::Dot(direction, normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::abs(facing) < 1e-6f) {
        return std::nullopt;
    }
    const float distance = Vector3::Dot(rect.Position() - origin, normal) / facing;
    // Without a camera a negative distance is allowed: a rectangle facing the ray at z -5 gives -5
    // and can still be hit.
    if (camera != nullptr && distance < 0.0f) {
        return std::nullopt; // behind the camera
    }
    return origin + direction * distance;
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) {
        return std::nullopt;
    }
    return Vector2(rect.InverseTransformPoint(*world));
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    if (camera == nullptr) {
        return ScreenHitFrame::Of(rect).Contains(screenPoint);
    }
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.GetRect().Contains(*local);
}

ScreenHitFrame ScreenHitFrame::Of(const RectTransform& rect) {
    // The values fill the members in their declared order; swapping position and normal there
    // would still compile.
    ScreenHitFrame frame{rect.Position(), rect.Forward(), rect.WorldToLocal(), rect.GetRect()};
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    frame.minX = frame.maxX = corners[0].x;
    frame.minY = frame.maxY = corners[0].y;
    for (const Vector3& corner : corners) {
        frame.minX = std::min(frame.minX, corner.x);
        frame.maxX = std::max(frame.maxX, corner.x);
        frame.minY = std::min(frame.minY, corner.y);
        frame.maxY = std::max(frame.maxY, corner.y);
    }
    // Widened a little, so that rounding never turns away a point on an edge.
    const float margin = 1e-3f * (1.0f + std::max(frame.maxX - frame.minX, frame.maxY - frame.minY));
    // A box of 200 by 100 grows by 0.201 on each side. The test in local space still decides about
    // points in this border.
    frame.minX -= margin;
    frame.maxX += margin;
    frame.minY -= margin;
    frame.maxY += margin;
    return frame;
}

// The steps of ScreenPointToWorldPointInRectangle and
// ScreenPointToLocalPointInRectangle for a ray along +z from the screen point.
bool ScreenHitFrame::Contains(Vector2 screenPoint) const {
    // Written as a negated whole so that a NaN coordinate, for which each comparison is false, is
    // turned away.
    if (!(screenPoint.x >= minX && screenPoint.x <= maxX && screenPoint.y >= minY && screenPoint.y <= maxY)) {
        return false;
    }
    const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    const Vector3 direction = Vector3::Forward();
    const float facing = Vector3::Dot(direction, normal);
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    const float distance = Vector3::Dot(position - origin, normal) / facing;
    const Vector3 world = origin + direction * distance;
    return rect.Contains(Vector2(worldToLocal.MultiplyPoint(world)));
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (camera == nullptr) {
        return {world.x, world.y};
    }
    return Vector2(camera->WorldToScreenPoint(world));
}

} // namespace engine::ui
