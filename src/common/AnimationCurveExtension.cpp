/*
 * Builds the inverse of a curve by sampling it evenly, swapping time and value in each sample, and
 * joining the kept samples with straight segments.
 */
#include "AnimationCurveExtension.h"

#include <algorithm>
#include <vector>

namespace game {

engine::Curve AnimationCurveExtension::ReverseCurve(const engine::Curve& animationCurve) {
    const std::vector<engine::Keyframe>& keys = animationCurve.Keys();
    if (keys.empty()) {
        return engine::Curve(std::vector<engine::Keyframe>{});
    }
    const float start = keys.front().time;
    const float end = keys.back().time;
    // One key, or no time span, leaves nothing to sample: the result is a single key giving that
    // key's time.
    if (keys.size() == 1 || end <= start) {
        return engine::Curve({{keys.front().value, keys.front().time, 0.0f, 0.0f}});
    }
    // The end points alone decide the direction; equal ends count as rising.
    const bool rising = animationCurve.Evaluate(end) >= animationCurve.Evaluate(start);
    std::vector<engine::Keyframe> inverse;
    inverse.reserve(kReverseSamples + 1);
    for (int i = 0; i <= kReverseSamples; ++i) {
        const float time = start + (end - start) * static_cast<float>(i) / kReverseSamples;
        const float value = animationCurve.Evaluate(time);
        // Only where the value moves on: a flat stretch keeps its first time.
        if (!inverse.empty() && (rising ? value <= inverse.back().time : value >= inverse.back().time)) {
            // Values 0, 0.5, 0.5, 0.8 at times 0, 1, 2, 3 drop the third sample, so 0.5 maps to 1.
            // This also keeps key times distinct, so the slope division below never divides by
            // zero.
            continue;
        }
        inverse.push_back({value, time, 0.0f, 0.0f});
    }
    // A falling curve yields its keys in descending order.
    std::sort(inverse.begin(), inverse.end(),
              [](const engine::Keyframe& a, const engine::Keyframe& b) { return a.time < b.time; });
    // Straight segments between the samples: each key's tangents are the
    // slopes of the segments on either side.
    for (std::size_t i = 0; i + 1 < inverse.size(); ++i) {
        const float slope = (inverse[i + 1].value - inverse[i].value) / (inverse[i + 1].time - inverse[i].time);
        inverse[i].outTangent = slope;
        inverse[i + 1].inTangent = slope;
    }
    // The outer keys have one neighbour, so they reuse its slope; a lone key keeps zero tangents.
    if (inverse.size() >= 2) {
        inverse.front().inTangent = inverse.front().outTangent;
        inverse.back().outTangent = inverse.back().inTangent;
    }
    return engine::Curve(std::move(inverse));
}

} // namespace game
