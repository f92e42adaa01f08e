/*
 * Keeps a canvas known to the systems that draw it. While enabled it is listed with CanvasSystem,
 * and in world space it is also a drawable of WorldRenderer, whose Draw call is handed back to
 * CanvasSystem. Changes of mode, order or layer are stored first and then announced, so the system
 * finds the new values.
 */
#include "Canvas.h"

#include "engine/render/internal/DrawTarget.h"
#include "engine/ui/internal/CanvasSystem.h"

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldRenderer.h"

#include <cassert>
#include <cmath>

namespace engine::ui {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    DescribeEnum<RenderMode>({{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                              {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                              {RenderMode::WorldSpace, "WorldSpace"}});
    type.Field("renderMode", &Canvas::_renderMode)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("sortingLayer", &Canvas::_sortingLayer)
        .Field("worldCamera", &Canvas::_worldCamera);
}
ENGINE_DEFINE_TYPE(Canvas)

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    // Reads the mode just stored, so it must come after the assignment.
    UpdateWorldRegistration();
    CanvasSystem::Get().CanvasesChanged();
}

void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    CanvasSystem::Get().CanvasesChanged();
}

void Canvas::SetSortingLayer(std::string layer) {
    _sortingLayer = std::move(layer);
    CanvasSystem::Get().CanvasesChanged();
}

void Canvas::SetScaleFactor(float scale) {
    // Zero, negative, infinite and NaN scales all become 1, so the factor is always finite and
    // above zero.
    _scaleFactor = scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

Camera* Canvas::WorldCamera() const {
    return _worldCamera.Get();
}
void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

// Null for a screen-space canvas; it can also be null in world space, when no camera is set and
// there is no main one.
Camera* Canvas::EventCamera() const {
    if (IsScreenSpace()) {
        return nullptr;
    }
    Camera* camera = WorldCamera();
    return camera != nullptr ? camera : Camera::Main();
}

float Canvas::PixelsPerUnit() const {
    if (IsScreenSpace()) {
        return _scaleFactor;
    }
    const Camera* camera = EventCamera();
    if (camera == nullptr) {
        return 1.0f;
    }
    const float scale = std::abs(GetTransform().LossyScale().x);
    // A camera at 100 pixels per unit and a canvas scaled to 0.01 give 1. The absolute value lets
    // a mirrored canvas count like a plain one, and a scale of zero falls back to 1 below.
    const float ppu = camera->Projection().PixelsPerUnit() * scale;
    return ppu > 0.0f && std::isfinite(ppu) ? ppu : 1.0f;
}

RectTransform& Canvas::GetRectTransform() const {
    RectTransform* rect = Object().GetRectTransform();
    assert(rect != nullptr && "a canvas sits on a UI object (give it a \"rect\")");
    return *rect;
}

// The walk starts at the parent, so the canvas does not count itself, and disabled canvases above
// it are passed over.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (const Canvas* canvas = t->Object().GetComponent<Canvas>();
            canvas != nullptr && canvas->Enabled()) {
            return false;
        }
    }
    return true;
}

int Canvas::SortingLayerIndex() const {
    return RenderSettings::SortingLayerIndex(_sortingLayer);
}

void Canvas::Draw(DrawTarget& target, const CameraProjection& projection) {
    // Nested world-space canvases are registered too, but only the root passes on the draw call.
    if (IsRootCanvas()) {
        CanvasSystem::Get().DrawWorldCanvas(*this, target.PaintRenderer(), projection);
    }
}

void Canvas::OnEnabled() {
    // Only reports the problem; the canvas is still registered below.
    if (Object().GetRectTransform() == nullptr) {
        Log::Error("canvas on '" + Object().Path() +
                       "' is not a UI object (give it a \"rect\"); it draws nothing",
                   &Object());
    }
    // Taken anew at each enabling, and before AddCanvas so the canvas is listed with its current
    // serial.
    _enableSerial = CanvasSystem::Get().NextSerial();
    CanvasSystem::Get().AddCanvas(*this);
    UpdateWorldRegistration();
}

void Canvas::OnDisabled() {
    CanvasSystem::Get().RemoveCanvas(*this);
    UpdateWorldRegistration();
}

// Compares the wanted state with the remembered one, so repeated calls add or remove the drawable
// just once. OnDisabled depends on IsActiveAndEnabled being false by the time it calls this.
void Canvas::UpdateWorldRegistration() {
    const bool wanted = IsActiveAndEnabled() && _renderMode == RenderMode::WorldSpace;
    if (wanted && !_inWorldRenderer) {
        WorldRenderer::AddDrawable(*this);
    } else if (!wanted && _inWorldRenderer) {
        WorldRenderer::RemoveDrawable(*this);
    }
    _inWorldRenderer = wanted;
}

} // namespace engine::ui
