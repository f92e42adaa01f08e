#pragma once
// The camera the world is drawn through. It looks along +z at the z = 0 plane
// (keep its world z negative, e.g. -10). In perspective mode the visible
// height of the plane is 2 × distance × tan(fieldOfView / 2), so moving the
// camera or a parent along z zooms; in orthographic mode it is twice
// orthographicSize. A rotation about z turns the view.
//
// Viewport coordinates run 0..1 from the bottom-left of the frame; screen
// coordinates are pixels from the bottom-left with y up. The z of a viewport
// or screen point is the distance in front of the camera; pass PlaneDistance()
// to land on the z = 0 plane.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector.h"
#include "engine/render/CameraProjection.h"

namespace engine {

class Camera : public Component {
    ENGINE_TYPE(Camera, Component)
public:
    // The enabled camera tagged "MainCamera", else the first camera enabled;
    // null when no camera is enabled.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }

    // The frame the camera draws into: the display's drawable size, or
    // 1280×720 when no display is open.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // Distance along the view axis from the camera to the z = 0 plane.
    float PlaneDistance() const;
    // Height of the z = 0 plane that fills the frame, in world units.
    float VisibleHeight() const;
    // Bounds of the visible part of the z = 0 plane (for a rotated camera, the
    // bounds of the rotated view).
    Rect VisibleWorldRect() const;

    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // This frame's mapping from world to render pixels.
    CameraProjection Projection() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
};

} // namespace engine
