#pragma once
// World positions of the corners and edge midpoints of a camera's view: the
// camera's viewport-to-world conversion at its near clip distance, with the
// viewport running from (0, 0) bottom-left to (1, 1) top-right.

#include "engine/Vector.h"

namespace engine {
class Camera;
}

namespace game {

class CameraExtension {
public:
    CameraExtension() = delete;

    // The scene's main camera, looked up when first asked for (and again once
    // it is gone).
    static engine::Camera* Main();

    static engine::Vector3 ViewportTopLeftToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportTopRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportBottomRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportBottomLeftToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleTopToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleRightToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleBottomToWorldPoint(const engine::Camera& camera);
    static engine::Vector3 ViewportMiddleLeftToWorldPoint(const engine::Camera& camera);
};

} // namespace game
