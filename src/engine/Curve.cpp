/*
 * Evaluates keyframed curves and colour gradients. Keys passed in are sorted by time first, and
 * evaluation depends on that order: it holds the end values outside the keys, and inside them
 * finds the two neighbouring keys and works out a value from that pair. Gradients sample colour
 * and alpha from separate key lists.
 */
#include "Curve.h"

#include "MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Slope 1 at both ends turns the cubic segment into a straight line.
Curve::Curve() : _keys{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}} {}

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void Curve::SetKeys(std::vector<Keyframe> keys) {
    // Stable, so keys that share a time keep the order they were given in. Between other keys, the
    // last of them sets the value at that time.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get slope 0 instead of a division by zero. From (0, 0) to (2, 10)
    // the slope is 5.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float t0, float t1, float value) { return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}}); }

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

float Curve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0.0f;
    }
    if (_keys.size() == 1 || time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // With time strictly between the first and last key, this finds the first later key, and there
    // is one before it.
    const auto upper = std::upper_bound(_keys.begin(), _keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *upper;
    const Keyframe& k0 = *(upper - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) {
        return k1.value;
    }
    // An infinite tangent on either side makes the segment a step. It must leave here, since the
    // sum below would give infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value; // stepped key
    }
    const float t = (time - k0.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // h00 and h01 weigh the two values and add up to 1; h10 and h11 weigh the slopes, scaled by
    // span because t runs 0..1 over the segment. From value 0 to 1 with flat ends, t = 0.25 gives
    // 0.15625.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

Gradient::Gradient() : _colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, _alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, Mode mode)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)), _mode(mode) {
    std::stable_sort(_colorKeys.begin(), _colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(_alphaKeys.begin(), _alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

template <class Key, class Value, class Get>
static Value Sample(const std::vector<Key>& keys, float time, Gradient::Mode mode, Value fallback, Get get) {
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            if (mode == Gradient::Mode::Fixed) {
                // Fixed mode takes the key that ends the segment: with keys at 0, 0.5 and 1, time
                // 0.2 gives the one at 0.5.
                return get(keys[i]);
            }
            const float span = keys[i].time - keys[i - 1].time;
            const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
        }
    }
    return get(keys.back());
}

Color Gradient::Evaluate(float time) const {
    time = Mathf::Clamp01(time);
    Color c = Sample(_colorKeys, time, _mode, Color::White(), [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour keys carried.
    c.a = Sample(_alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace engine
