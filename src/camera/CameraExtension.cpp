/*
 * Turns fixed points of a camera's view, its corners and the middles of its edges, into world
 * positions on that camera's near clip plane. The public edge and corner functions differ only in
 * the viewport fractions they hand to one shared helper, and work on whichever camera the caller
 * passes.
 */
#include "CameraExtension.h"

#include "engine/Handle.h"
#include "engine/render/Render.h"

namespace game {

namespace {

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top, so (0.5, 1)
// is the middle of the top edge.
engine::Vector3 ViewportToWorld(const engine::Camera& camera, float x, float y) {
    return camera.ViewportToWorldPoint({x, y, camera.NearClipPlane()});
}

} // namespace

engine::Camera* CameraExtension::Main() {
    // Kept as a handle, so a camera gone with its scene is looked up afresh.
    static engine::Ref<engine::Camera> main;
    // While no main camera is found the handle stays null, so each call searches again and callers
    // must handle a null result.
    if (main.Get() == nullptr) {
        main = engine::Camera::Main();
    }
    return main.Get();
}

engine::Vector3 CameraExtension::ViewportTopLeftToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 0.0f, 1.0f);
}
engine::Vector3 CameraExtension::ViewportTopRightToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 1.0f, 1.0f);
}
engine::Vector3 CameraExtension::ViewportBottomRightToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 1.0f, 0.0f);
}
engine::Vector3 CameraExtension::ViewportBottomLeftToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 0.0f, 0.0f);
}
engine::Vector3 CameraExtension::ViewportMiddleTopToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 0.5f, 1.0f);
}
engine::Vector3 CameraExtension::ViewportMiddleRightToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 1.0f, 0.5f);
}
engine::Vector3 CameraExtension::ViewportMiddleBottomToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 0.5f, 0.0f);
}
engine::Vector3 CameraExtension::ViewportMiddleLeftToWorldPoint(const engine::Camera& camera) {
    return ViewportToWorld(camera, 0.0f, 0.5f);
}

} // namespace game
