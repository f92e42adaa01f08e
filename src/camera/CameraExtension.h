#pragma once
// Where the edges of the view are in the world, for placing things at the
// screen's border.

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
