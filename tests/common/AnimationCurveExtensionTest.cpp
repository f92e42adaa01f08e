// Reversing a response curve gives back where on it a value lies, also for
// eased curves whose end slopes are flat.

#include "common/AnimationCurveExtension.h"

#include <gtest/gtest.h>

using engine::Curve;
using game::AnimationCurveExtension;

namespace {

TEST(AnimationCurveExtensionTest, TheReverseOfACurveFindsTheTimeOfEachValue) {
    struct Case {
        const char* name;
        Curve curve;
    };
    const Case cases[] = {
        {"straight", Curve()},
        {"eased at both ends", Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)},
        {"steep then flat", Curve({{0.0f, 0.0f, 3.0f, 3.0f}, {0.5f, 0.9f, 0.2f, 0.2f}, {1.0f, 1.0f, 0.0f, 0.0f}})},
        {"falling", Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Curve reverse = AnimationCurveExtension::ReverseCurve(c.curve);
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(reverse.Evaluate(c.curve.Evaluate(t)), t, 0.02f) << "at " << t;
        }
    }
}

} // namespace
