#pragma once
// How a camera maps the world onto the frame it draws into. A plain value the
// camera computes once per frame and hands to everything that draws, so that
// sprites, particles and world-space canvases all agree on where things are.
//
// "Render" coordinates are SDL's: pixels with (0, 0) at the top-left of the
// frame and y down. Screen coordinates elsewhere in the engine have y up; use
// Camera::WorldToScreenPoint for those.

#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

struct CameraProjection {
    // Frame size in pixels.
    int pixelWidth = 1280;
    int pixelHeight = 720;
    bool orthographic = false;
    // Perspective: half the visible height per unit of depth, tan(fieldOfView / 2).
    // Orthographic: half the visible height in world units.
    float halfHeightFactor = 0.57735027f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Camera position and its world-to-camera rotation (rows of a 3×3 matrix).
    Vector3 position{0.0f, 0.0f, -10.0f};
    Vector3 toCameraX{1.0f, 0.0f, 0.0f};
    Vector3 toCameraY{0.0f, 1.0f, 0.0f};
    Vector3 toCameraZ{0.0f, 0.0f, 1.0f};
    // The camera's rotation about z in degrees; a world angle minus this is the
    // angle on screen (counter-clockwise).
    float rotationDegrees = 0.0f;
    // Bounds of what the camera sees on the z = 0 plane.
    Rect visibleWorld;

    // A world point in camera space: x right, y up, z the depth in front of the camera.
    Vector3 ToCameraSpace(const Vector3& world) const {
        const Vector3 d = world - position;
        return {Vector3::Dot(toCameraX, d), Vector3::Dot(toCameraY, d), Vector3::Dot(toCameraZ, d)};
    }
    // Pixels per world unit at a depth in front of the camera.
    float PixelsPerUnitAtDepth(float depth) const {
        const float halfHeight = orthographic ? halfHeightFactor : depth * halfHeightFactor;
        return halfHeight > 0.0f ? pixelHeight * 0.5f / halfHeight : 0.0f;
    }
    // Pixels per world unit on the z = 0 plane.
    float PixelsPerUnit() const { return PixelsPerUnitAtDepth(ToCameraSpace(Vector3::Zero()).z); }
    // A camera-space point in render coordinates (valid for a positive depth).
    Vector2 CameraToRender(const Vector3& cameraSpace) const {
        const float scale = PixelsPerUnitAtDepth(cameraSpace.z);
        return {pixelWidth * 0.5f + cameraSpace.x * scale, pixelHeight * 0.5f - cameraSpace.y * scale};
    }
    Vector2 WorldToRender(const Vector3& world) const { return CameraToRender(ToCameraSpace(world)); }
};

} // namespace engine
