/*
 * Keeps the enabled cameras in a list, from which the main one is picked, and maps points between
 * world, viewport and screen space. Projection gathers transform, lens settings and frame size
 * into one value, and the viewport conversions compute it afresh on each call, so a moved camera
 * or resized display shows at once. Screen conversions only scale the viewport ones by the frame's
 * pixel size. Enabling and disabling a camera maintain the list, which an engine reset empties.
 */
#include "Camera.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/Transform.h"
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The list holds bare pointers and owns no camera, so clearing it destroys nothing.
void ForgetCameras() {
    EnabledCameras().clear();
}

} // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::_fieldOfView)
        .Field("orthographic", &Camera::_orthographic)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("backgroundColor", &Camera::_backgroundColor)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane);
}
ENGINE_DEFINE_TYPE(Camera)

Camera* Camera::Main() {
    const std::vector<Camera*>& cameras = EnabledCameras();
    // With several tagged cameras the one enabled earliest wins; switching a camera off and on
    // moves it to the back of the list.
    for (Camera* camera : cameras) {
        if (camera->Object().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnabled() {
    // A function-local static is initialised once, so the reset listener is added on the first
    // enable and not again for later cameras.
    static const bool listening = [] {
        Engine::AddResetListener(&ForgetCameras);
        return true;
    }();
    (void)listening;
    EnabledCameras().push_back(this);
    WorldRenderer::EnsureRegistered();
}

void Camera::OnDisabled() {
    std::erase(EnabledCameras(), this);
}

// A zero width from an open display also falls back, so the result is always positive and safe to
// divide by. Width and height fall back independently.
int Camera::PixelWidth() const {
    return Display::IsOpen() && Display::Width() > 0 ? Display::Width() : kDefaultWidth;
}

int Camera::PixelHeight() const {
    return Display::IsOpen() && Display::Height() > 0 ? Display::Height() : kDefaultHeight;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

CameraProjection Camera::Projection() const {
    CameraProjection p;
    p.pixelWidth = PixelWidth();
    p.pixelHeight = PixelHeight();
    p.orthographic = _orthographic;
    // At 60 degrees this is tan(30°), about 0.577, so 10 units ahead half the visible height is
    // about 5.77.
    p.halfHeightFactor =
        _orthographic ? _orthographicSize : std::tan(_fieldOfView * 0.5f * kDegreesToRadians);
    p.nearClip = _nearClipPlane;
    p.farClip = _farClipPlane;
    const Transform& t = GetTransform();
    p.position = t.Position();
    // The rows of the world-to-camera rotation are the camera's own axes.
    const Quaternion rotation = t.Rotation();
    p.toCameraX = rotation * Vector3::Right();
    p.toCameraY = rotation * Vector3::Up();
    p.toCameraZ = rotation * Vector3::Forward();
    // The angle of the camera's right axis in the world's xy plane: a right axis of (0, 1) gives
    // 90.
    p.rotationDegrees = std::atan2(p.toCameraX.y, p.toCameraX.x) / kDegreesToRadians;

    // Where the corners of the frame meet the z = 0 plane.
    const float halfHeight = p.halfHeightFactor;
    const float halfWidth = halfHeight * static_cast<float>(p.pixelWidth) / static_cast<float>(p.pixelHeight);
    float xMin = std::numeric_limits<float>::max();
    float yMin = xMin;
    float xMax = std::numeric_limits<float>::lowest();
    float yMax = xMax;
    bool hitsPlane = true;
    for (const Vector2 corner : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{1, 1}}) {
        const Vector3 side = p.toCameraX * (corner.x * halfWidth) + p.toCameraY * (corner.y * halfHeight);
        // Orthographic rays start spread out and run parallel; perspective rays share the camera's
        // position and fan out, with `side` being the corner's offset at depth one.
        const Vector3 origin = _orthographic ? p.position + side : p.position;
        const Vector3 direction = _orthographic ? p.toCameraZ : p.toCameraZ + side;
        if (direction.z <= 1e-6f) {
            hitsPlane = false; // the camera looks away from the plane (or along it)
            break;
        }
        // Solves origin.z + t * direction.z = 0. From z = -10 looking straight ahead t is 10,
        // which at 60 degrees puts the upper corners at about 5.77 above the camera. The check
        // above keeps the divisor from being near zero.
        const float t = -origin.z / direction.z;
        const Vector3 point = origin + direction * t;
        xMin = std::min(xMin, point.x);
        yMin = std::min(yMin, point.y);
        xMax = std::max(xMax, point.x);
        yMax = std::max(yMax, point.y);
    }
    // One corner ray that misses discards the bounds gathered so far and leaves an empty rectangle
    // at the camera's position.
    p.visibleWorld =
        hitsPlane ? Rect::MinMax(xMin, yMin, xMax, yMax) : Rect(p.position.x, p.position.y, 0, 0);
    return p;
}

// Measured along the view axis, not straight along z: at z = -10 with forward.z = 0.5 it is 20. It
// is negative when the plane lies behind the camera, and 0 when the view runs parallel to it.
float Camera::PlaneDistance() const {
    const Transform& t = GetTransform();
    const Vector3 forward = t.Forward();
    if (std::abs(forward.z) < 1e-6f) {
        return 0.0f;
    }
    return -t.Position().z / forward.z;
}

float Camera::VisibleHeight() const {
    if (_orthographic) {
        return 2.0f * _orthographicSize;
    }
    return 2.0f * PlaneDistance() * std::tan(_fieldOfView * 0.5f * kDegreesToRadians);
}

Rect Camera::VisibleWorldRect() const {
    return Projection().visibleWorld;
}

namespace {

// Half the visible height at a depth: the perspective grows with depth.
float HalfHeightAt(const CameraProjection& p, float depth) {
    return p.orthographic ? p.halfHeightFactor : depth * p.halfHeightFactor;
}

} // namespace

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const CameraProjection p = Projection();
    const float halfHeight = HalfHeightAt(p, viewport.z);
    const float halfWidth = halfHeight * Aspect();
    // Recentres 0..1 to -1..1 of the half width, so 0.75 lands halfway between the centre and the
    // right edge. In perspective a viewport z of 0 collapses every point onto the camera's
    // position.
    const float x = (viewport.x - 0.5f) * 2.0f * halfWidth;
    const float y = (viewport.y - 0.5f) * 2.0f * halfHeight;
    return p.position + p.toCameraX * x + p.toCameraY * y + p.toCameraZ * viewport.z;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const CameraProjection p = Projection();
    const Vector3 c = p.ToCameraSpace(world);
    // Behind a perspective camera the depth, and with it this height, is negative, which mirrors x
    // and y about the centre; the returned z tells such points apart.
    const float halfHeight = HalfHeightAt(p, c.z);
    if (std::abs(halfHeight) < 1e-12f) {
        // A point in the camera's own plane has no place in the frame.
        return {0.5f, 0.5f, c.z};
    }
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + c.x / (2.0f * halfWidth), 0.5f + c.y / (2.0f * halfHeight), c.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // Only x and y are scaled to the frame; z is a depth in world units and passes through.
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

} // namespace engine
