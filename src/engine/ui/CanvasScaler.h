#pragma once
// Sets the scale factor of the screen-space canvas on its object, once a
// frame before layout.
//   ScaleWithScreenSize: the canvas keeps the reference resolution's size in
//     canvas units, stretched to the screen. MatchWidthOrHeight blends the
//     width's and the height's stretch (0 width, 1 height, 0.5 by default) on
//     a logarithmic scale; Expand takes the smaller, Shrink the larger.
//   ConstantPixelSize: a fixed scale factor (1: a canvas unit is a pixel).

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine::ui {

class CanvasScaler : public Component {
    ENGINE_TYPE(CanvasScaler, Component)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode GetScaleMode() const { return _uiScaleMode; }
    void SetScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
    float GetScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float scale) { _scaleFactor = scale; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatchMode = mode; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }

    // The canvas scale factor for a screen of this size.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;

private:
    ScaleMode _uiScaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.5f;
};

} // namespace engine::ui
