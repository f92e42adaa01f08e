#pragma once
// Easing curves: how a tween's progress (0 to 1 in time) maps to progress in
// value. Every curve gives exactly 0 at the start and exactly 1 at the end, so a
// finished tween lands on its end value; Back and Elastic overshoot in between.

#include <limits>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // Blinks between start and end: the parameter is the number of flashes.
    Flash,
};

namespace Easing {

// Stands for "the curve's own default" in the parameters below.
inline constexpr float kDefault = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kBackOvershoot = 1.70158f;

// Progress along `ease` at `t`, which is clamped to 0..1. `parameter` is the
// overshoot of Back (default 1.70158), the amplitude of Elastic (default 1,
// at least 1) or the number of flashes of Flash (rounded, default 2);
// `period` is Elastic's period (default 0.3, or 0.45 for InOutElastic).
float Evaluate(Ease ease, float t, float parameter = kDefault, float period = kDefault);

} // namespace Easing

} // namespace engine
