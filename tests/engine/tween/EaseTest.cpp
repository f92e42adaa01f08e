// Easing curves: exact ends, the standard shapes in between, names for data.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"
#include "engine/tween/Ease.h"

#include <string>

using namespace engine;

namespace {

// Checks easing curves against a table that pairs each listed ease with its value at the midpoint.
// Two tests walk the table: one pins the ends, the midpoint and the clamping outside 0 to 1, the
// other probes just inside the ends for jumps. The other two pass explicit parameters to a few
// curves and go through the names of the enum's values. Only the constant table is shared, so the
// order of the tests does not matter.
struct EaseCase {
    Ease ease;
    float half; // value at t = 0.5
};

// Halfway values worked out from the standard equations.
const EaseCase kEases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},  {Ease::Flash, 0.5f},
};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneExactlyAndPassesItsHalfwayValue) {
    for (const EaseCase& c : kEases) {
        const std::string name = EnumName(c.ease);
        // The ends are compared without tolerance; the midpoint allows 1e-5 because the table
        // holds rounded decimals such as 0.2928932.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f) << name;
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f) << name;
        // Out of range input holds the ends rather than running off the curve.
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f) << name;
    }
}

TEST(EaseTest, CurvesApproachTheirEndsWithoutAJump) {
    for (const EaseCase& c : kEases) {
        if (c.ease == Ease::Flash) {
            continue; // strokes up and down by design
        }
        // The margin has to admit the steepest curves: by the standard equations OutCirc has
        // already reached sqrt(2e-6), about 0.0014, here, and InExpo starts from 2^-10, about
        // 0.001.
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1e-6f), 0.0f, 0.005f) << EnumName(c.ease);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f - 1e-6f), 1.0f, 0.005f) << EnumName(c.ease);
    }
}

TEST(EaseTest, ParametersShapeBackElasticAndFlash) {
    // With no overshoot the value is 1 - (1 - 0.5)^3 = 0.875, the table's entry for OutCubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-5f) << "no overshoot is OutCubic";
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.5f));
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.3f, 2.0f, 0.5f), Easing::Evaluate(Ease::OutElastic, 0.3f));
    // Three flashes: up, down, up, down, up in five strokes.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.2f, 3.0f), 1.0f, 1e-5f);
    // Each of the five strokes lasts 0.2, so 0.2 is the first peak and 0.4 the first return to
    // zero.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.4f, 3.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.5f, 1.0f), 0.5f, 1e-5f) << "one flash is a straight line";
}

TEST(EaseTest, EveryEaseHasANameForData) {
    // Counting through the integers relies on Linear being first and Flash last; an ease added
    // after Flash would go untested.
    for (int value = static_cast<int>(Ease::Linear); value <= static_cast<int>(Ease::Flash); ++value) {
        EXPECT_STRNE(EnumName(static_cast<Ease>(value)), "") << value;
    }
    EXPECT_STREQ(EnumName(Ease::OutBack), "OutBack");
}

} // namespace
