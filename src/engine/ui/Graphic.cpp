#include "Graphic.h"

#include "Canvas.h"
#include "RectTransformUtility.h"
#include "UiRenderer.h"

#include "engine/Reflect.h"

namespace engine::ui {

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
}
ENGINE_DEFINE_TYPE(Graphic)

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetRectTransform();
}

Canvas* Graphic::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (Canvas* canvas = t->Object().GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && RectangleContainsScreenPoint(*rect, screenPoint, camera);
}

Color Graphic::DrawColor(const UiRenderer& renderer) const {
    Color c = _color * _tint;
    c.a *= _alphaMultiplier * renderer.GroupAlpha();
    return c;
}

} // namespace engine::ui
