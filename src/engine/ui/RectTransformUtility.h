#pragma once
// Between screen pixels and UI rectangles. Pass the canvas's event camera:
// null for a screen-space canvas (a world point of its elements is the screen
// pixel with the same x and y), the camera for a world-space canvas.

#include "engine/RectTransform.h"
#include "engine/Vector.h"

#include <optional>

namespace engine {
class Camera;
}

namespace engine::ui {

// Where the screen point meets the rectangle's plane, in the rectangle's own
// space (the pivot at the origin). Nothing when the plane is edge-on.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera);
// The same point in world space.
std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                          const Camera* camera);
// Whether the screen point falls inside the rectangle (left and bottom edges
// included, right and top excluded).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);
// A world point on the screen, in pixels from the bottom-left.
Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);

// What a screen-space hit test needs of a rectangle's pose, taken once so a
// graphic hit by many rays in a frame works it out only when it moves. Hits
// through it are exactly RectangleContainsScreenPoint with no camera.
struct ScreenHitFrame {
    Vector3 position;
    Vector3 normal;
    Matrix4x4 worldToLocal;
    Rect rect;
    // The screen box around the rectangle's corners: a ray along z keeps x
    // and y, so a point outside it cannot hit.
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;

    static ScreenHitFrame Of(const RectTransform& rect);
    bool Contains(Vector2 screenPoint) const;
};

} // namespace engine::ui
