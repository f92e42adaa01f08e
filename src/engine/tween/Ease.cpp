/*
 * Maps a tween's progress in time to its progress in value with plain formulas that keep nothing
 * between calls. Evaluate settles both ends first, so the formulas only see t strictly between 0
 * and 1. Bounce, elastic and flash use helpers; the in and in-out bounces are built from the out
 * curve by mirroring it. A NaN parameter or period means the curve's own default and is replaced
 * before any arithmetic uses it.
 */
#include "Ease.h"

#include "engine/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine::Easing {

namespace {

constexpr float kHalfPi = Mathf::kPi * 0.5f;
constexpr float kTwoPi = Mathf::kPi * 2.0f;

float OutBounce(float t) {
    constexpr float kScale = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) {
        return kScale * t * t;
    }
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kScale * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kScale * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kScale * t * t + 0.984375f;
}

struct ElasticShape {
    float amplitude;
    float period;
    float shift; // phase that makes the wave pass through the end value
};

// A period of zero would make ElasticWave divide by zero, and asin needs an amplitude of at least
// 1, so both are corrected here. At amplitude 1 either branch gives a quarter period: 0.075 for a
// period of 0.3.
ElasticShape Elastic(float parameter, float period, float defaultPeriod) {
    ElasticShape shape{std::isnan(parameter) ? 1.0f : parameter, std::isnan(period) ? defaultPeriod : period,
                       0};
    if (shape.period <= 0.0f) {
        shape.period = defaultPeriod;
    }
    if (shape.amplitude < 1.0f) {
        shape.amplitude = 1.0f;
        shape.shift = shape.period / 4.0f;
    } else {
        shape.shift = shape.period / kTwoPi * std::asin(1.0f / shape.amplitude);
    }
    return shape;
}

// The decaying wave of the elastic curves, for u counted from the end (u <= 0).
float ElasticWave(const ElasticShape& shape, float u) {
    // At u = 0 the sine is -1 / amplitude, so the wave is -1 there whatever the amplitude; the
    // callers' signs and offsets rely on it.
    return shape.amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - shape.shift) * kTwoPi / shape.period);
}

float Flash(float t, float parameter) {
    const float flashes = std::isnan(parameter) ? 2.0f : std::max(1.0f, std::round(parameter));
    // An odd number of straight strokes, so the last one rises to the end value.
    const float strokes = 2.0f * flashes - 1.0f;
    // With 2 flashes there are 3 strokes: t = 0.4 gives position 1.2, which is 0.2 into a falling
    // stroke, so the result is 0.8.
    const float position = t * strokes;
    const float stroke = std::floor(position);
    const float within = position - stroke;
    const bool rising = static_cast<int>(stroke) % 2 == 0;
    return rising ? within : 1.0f - within;
}

} // namespace

float Evaluate(Ease ease, float t, float parameter, float period) {
    if (!(t > 0.0f)) {
        return 0.0f; // also for NaN
    }
    // Some formulas miss the ends slightly: OutExpo would give about 0.999 at 1.
    if (t >= 1.0f) {
        return 1.0f;
    }
    const float back = std::isnan(parameter) ? kBackOvershoot : parameter;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -(std::cos(Mathf::kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The
        // other in-out powers work the same way.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    case Ease::InElastic: {
        const ElasticShape shape = Elastic(parameter, period, 0.3f);
        return -ElasticWave(shape, t - 1.0f);
    }
    case Ease::OutElastic: {
        const ElasticShape shape = Elastic(parameter, period, 0.3f);
        return ElasticWave(shape, -t) + 1.0f;
    }
    case Ease::InOutElastic: {
        const ElasticShape shape = Elastic(parameter, period, 0.45f);
        // Runs from -1 to 1; both halves give 0.5 at u = 0, so they join without a step.
        const float u = 2.0f * t - 1.0f;
        return u < 0.0f ? -0.5f * ElasticWave(shape, u) : 0.5f * ElasticWave(shape, -u) + 1.0f;
    }
    case Ease::InBack:
        // Negative until t reaches back / (back + 1), about 0.63 by default: this is the pull
        // below the start value.
        return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
    }
    case Ease::InOutBack: {
        const float s = back * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((s + 1.0f) * u - s) * 0.5f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case Ease::Flash:
        return Flash(t, parameter);
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

} // namespace engine::Easing
