#pragma once
// Keyframed response curves and colour gradients.

#include "Color.h"

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve through keyframes with cubic Hermite segments. Outside the first and
// last key the curve holds the end values. The default curve is the straight
// line from (0, 0) to (1, 1).
class Curve {
public:
    Curve();
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static Curve Constant(float timeStart, float timeEnd, float value);
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    void SetKeys(std::vector<Keyframe> keys);

private:
    std::vector<Keyframe> _keys;
};

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Colour over 0..1 from colour keys and alpha keys, blended linearly or held
// (fixed mode). The default gradient is opaque white.
class Gradient {
public:
    enum class Mode { Blend, Fixed };

    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             Mode mode = Mode::Blend);

    Color Evaluate(float time) const;
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    Mode BlendMode() const { return _mode; }

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    Mode _mode = Mode::Blend;
};

} // namespace engine
