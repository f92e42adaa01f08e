#pragma once
// Curve helpers. ReverseCurve gives the inverse of a rising (or falling)
// response curve: where on the curve a value lies. It samples the curve, so
// flat stretches and eased ends, whose slopes cannot simply be inverted, come
// out right too.

#include "engine/Curve.h"

namespace game {

class AnimationCurveExtension {
public:
    AnimationCurveExtension() = delete;

    // Samples taken over the curve's time span.
    static constexpr int kReverseSamples = 64;

    // A curve from value back to time. Where the curve does not keep rising
    // (or falling), the first time it reaches a value is the answer.
    static engine::Curve ReverseCurve(const engine::Curve& animationCurve);
};

} // namespace game
