#pragma once
// Draws a sprite (or, without one, a plain rectangle of its colour) in its
// rectangle:
//   Simple   the whole sprite stretched over the rectangle
//   Sliced   nine-slice by the sprite's border: corners keep their size,
//            edges stretch one way, the centre both (fillCenter)
//   Filled   a part of the sprite, fillAmount (0..1) of it from fillOrigin:
//            Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top)
//            or Radial360 (0 bottom, 1 right, 2 top, 3 left; clockwise or not)
// preserveAspect fits Simple and Filled sprites inside the rectangle without
// stretching, placed by the pivot. The whole rectangle takes pointer rays
// when raycastTarget is set.

#include "engine/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic)
public:
    enum class ImageType { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) {
        if (sprite != _sprite.Get()) {
            _sprite = AssetRef<Sprite>(sprite);
            MarkLayoutChanged(*this);
        }
    }
    ImageType GetImageType() const { return _imageType; }
    void SetImageType(ImageType type) {
        if (type != _imageType) {
            _imageType = type;
            MarkLayoutChanged(*this);
        }
    }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill) { _fillCenter = fill; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

    // The sprite's size in canvas units (100 per world unit); zero without one.
    Vector2 NativeSize() const;
    void SetNativeSize();

    float PreferredSize(RectTransform::Axis axis) const override;
    void Draw(UiRenderer& renderer) override;

private:
    Rect FitToSprite(const Rect& area) const;
    void AddSliced(UiRenderer& renderer, const Rect& area, const Color& color) const;
    void AddFilled(UiRenderer& renderer, const Rect& area, const Color& color) const;
    void AddRadial(UiRenderer& renderer, const Rect& area, const Color& color) const;

    AssetRef<Sprite> _sprite;
    ImageType _imageType = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
};

} // namespace engine::ui
