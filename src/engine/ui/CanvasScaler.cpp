/*
 * Turns a screen size into the scale factor of a canvas, either a fixed number or one worked out
 * from the ratios of the screen to a reference resolution.
 */
#include "CanvasScaler.h"

#include "engine/MathUtil.h"
#include "engine/Reflect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    DescribeEnum<ScaleMode>({{ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                             {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}});
    DescribeEnum<ScreenMatchMode>({{ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                   {ScreenMatchMode::Expand, "Expand"},
                                   {ScreenMatchMode::Shrink, "Shrink"}});
    type.Field("uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::_scaleFactor)
        .Field("referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
}
ENGINE_DEFINE_TYPE(CanvasScaler)

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) {
        return _scaleFactor;
    }
    // No ratio can be formed from an empty size, and the logarithms below need positive ratios, so
    // the factor falls back to 1.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenWidth <= 0 ||
        screenHeight <= 0) {
        return 1.0f;
    }
    const float widthScale = static_cast<float>(screenWidth) / _referenceResolution.x;
    const float heightScale = static_cast<float>(screenHeight) / _referenceResolution.y;
    switch (_screenMatchMode) {
    // A 1600x600 screen against 800x600 has the ratios 2 and 1: Expand gives 1, Shrink gives 2.
    case ScreenMatchMode::Expand:
        return std::min(widthScale, heightScale);
    case ScreenMatchMode::Shrink:
        return std::max(widthScale, heightScale);
    default: {
        // Blending the logarithms keeps a 0.5 match fair: doubling the width
        // and halving the height cancel out.
        const float match = Mathf::Clamp01(_matchWidthOrHeight);
        // For the same ratios, 2 and 1, the logarithms are 1 and 0; a match of 0.5 blends them to
        // 0.5, a factor of about 1.41.
        const float log = Mathf::LerpUnclamped(std::log2(widthScale), std::log2(heightScale), match);
        return std::exp2(log);
    }
    }
}

} // namespace engine::ui
