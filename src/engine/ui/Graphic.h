#pragma once
// The base of everything a canvas draws (Image, Text): a colour, and whether
// the element catches pointer rays. Buttons and toggles tint their graphics
// and fade their check marks through Tint and AlphaMultiplier, which are not
// saved and multiply into the colour when drawing, so a designer's colour and
// a tween of it are left alone.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RectTransformUtility.h"

#include <cstdint>

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;
class UiRenderer;

class Graphic : public Component, public LayoutSource {
    ENGINE_TYPE(Graphic, Component)
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target);

    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    float AlphaMultiplier() const { return _alphaMultiplier; }
    void SetAlphaMultiplier(float alpha) { _alphaMultiplier = alpha; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above this element; null outside a canvas.
    Canvas* GetCanvas() const;

    // Whether a screen point lands on this graphic (its rectangle).
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;
    // Draws into the canvas being drawn; the renderer knows where and how faded.
    virtual void Draw(UiRenderer& renderer) = 0;

    float MinSize(RectTransform::Axis) const override { return 0.0f; }

protected:
    // Enabled graphics that take rays are the canvas system's raycast candidates.
    void OnEnabled() override;
    void OnDisabled() override;

    // The colour to draw with: colour × tint, alpha times the multiplier and
    // the canvas groups' alpha.
    Color DrawColor(const UiRenderer& renderer) const;

    Color _color = Color::White();
    bool _raycastTarget = true;

private:
    Color _tint = Color::White();
    float _alphaMultiplier = 1.0f;
    // The screen-space hit test of the rectangle, kept for the transform
    // version it was taken at (0: never).
    mutable ScreenHitFrame _hitFrame{};
    mutable std::uint64_t _hitFrameVersion = 0;
    // The object's rect transform, looked up at the first cast: an object
    // keeps the transform it was made with.
    mutable const RectTransform* _hitRect = nullptr;
    mutable bool _hitRectKnown = false;
};

} // namespace engine::ui
