/*
 * Gives UI graphics their canvas lookup, pointer hit test and final colour. An enabled graphic
 * whose raycast flag is set is registered with the canvas system; both SetRaycastTarget and the
 * enable hooks keep that in step.
 */
#include "Graphic.h"

#include "Canvas.h"
#include "engine/ui/internal/CanvasSystem.h"
#include "RectTransformUtility.h"
#include "engine/ui/internal/UiRenderer.h"

#include "engine/Reflect.h"

namespace engine::ui {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
}
ENGINE_DEFINE_TYPE(Graphic)

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetRectTransform();
}

// The nearest enabled canvas at or above this object; a disabled one is passed over and the search
// goes on upwards.
Canvas* Graphic::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (Canvas* canvas = t->Object().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

void Graphic::SetRaycastTarget(bool target) {
    if (target == _raycastTarget) {
        return;
    }
    _raycastTarget = target;
    // While disabled only the flag is stored; OnEnabled registers the graphic later.
    if (IsActiveAndEnabled()) {
        if (target) {
            CanvasSystem::Get().AddRaycastTarget(*this);
        } else {
            CanvasSystem::Get().RemoveRaycastTarget(*this);
        }
    }
}

void Graphic::OnEnabled() {
    if (_raycastTarget) {
        CanvasSystem::Get().AddRaycastTarget(*this);
    }
    MarkLayoutChanged(*this);
}
void Graphic::OnDisabled() {
    CanvasSystem::Get().RemoveRaycastTarget(*this);
    MarkLayoutChanged(*this);
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    // Looked up once and then kept, even when the result is null.
    if (!_hitRectKnown) {
        _hitRect = GetRectTransform();
        _hitRectKnown = true;
    }
    const RectTransform* rect = _hitRect;
    if (rect == nullptr) {
        return false;
    }
    // The kept frame is made from the rectangle alone, so it serves only the case without a
    // camera.
    if (camera != nullptr) {
        return RectangleContainsScreenPoint(*rect, screenPoint, camera);
    }
    // Every pointer is cast every frame against every target, and most UI
    // stands still: the pose is read again only once the transform moved.
    // Up to date first, so the version is the one of the current pose.
    rect->LocalToWorld();
    if (_hitFrameVersion != rect->Version()) {
        _hitFrame = ScreenHitFrame::Of(*rect);
        _hitFrameVersion = rect->Version();
    }
    return _hitFrame.Contains(screenPoint);
}

Color Graphic::DrawColor(const UiRenderer& renderer) const {
    Color c = _color * _tint;
    // The alphas multiply: 0.8 after the tint, a multiplier of 0.5 and a group alpha of 0.5 give
    // 0.2.
    c.a *= _alphaMultiplier * renderer.GroupAlpha();
    return c;
}

} // namespace engine::ui
