// Vectors, rotations, curves, smoothing and random draws.

#include "engine/Core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;

namespace {

// Checks the math types and the random generator against results that can be worked out by hand.
// Vectors and rotations are mostly compared with their own equality, which tolerates small
// rounding differences, while single numbers use near or float comparisons. The random test draws
// many times and checks both the limits and the spread.
TEST(MathTest, VectorEqualityToleratesTinyDifferences) {
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.001f));
    EXPECT_EQ(Vector2(0, 0), Vector2(1e-6f, 0));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10), Vector2(3, 4));
    // The distance is 5, so a step of 1 gives (3/5, 4/5), while the step of 10 above stops at the
    // target.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 1), Vector2(0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {10, 20, 30}, {0, 180, 0}};
    for (const Vector3& angles : cases) {
        const Quaternion q = Quaternion::Euler(angles);
        // Compares rotations and not angles, because different angle triples can describe the same
        // rotation.
        EXPECT_EQ(Quaternion::Euler(q.EulerAngles()), q) << angles.x << " " << angles.y << " " << angles.z;
    }
    EXPECT_NEAR(Quaternion::Euler(0, 0, -180).EulerAngles().z, 180.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0), Vector3(0, 1, 0));
}

TEST(MathTest, LookRotationPointsUpAlongTheGivenDirection) {
    const Quaternion q = Quaternion::LookRotation(Vector3::Forward(), Vector3(1, 0, 0));
    EXPECT_EQ(q * Vector3::Up(), Vector3(1, 0, 0));
    EXPECT_EQ(q * Vector3::Forward(), Vector3::Forward());
    // Turning up towards +x is a turn of -90 degrees about z, reported as 270.
    EXPECT_NEAR(q.EulerAngles().z, 270.0f, 1e-3f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward(), Vector3::Up()), Quaternion::Identity());
}

TEST(MathTest, BlendTakesTheShortArcAndClamps) {
    const Quaternion from = Quaternion::Euler(0, 0, 350);
    const Quaternion to = Quaternion::Euler(0, 0, 10);
    const Quaternion half = Quaternion::Lerp(from, to, 0.5f);
    // From 350 to 10 the short way is 20 degrees through 0, so the middle is 0 and not 180.
    EXPECT_EQ(half, Quaternion::Identity());
    EXPECT_EQ(Quaternion::Lerp(from, to, 3.0f), to);
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Forward()), Quaternion::Euler(0, 0, 90));
}

TEST(MathTest, DefaultCurveIsTheDiagonalAndGradientsBlend) {
    const Curve line;
    for (const float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);
    }
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 1.0f);
    // Colour and alpha have separate keys; here alpha falls from 1 to 0 while the colour
    // brightens.
    const Gradient g({{Color::Black(), 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(MathTest, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The velocity is updated by each call and must be passed on to the next. 300 steps of
        // 1/60 cover 5 seconds.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        highest = std::max(highest, value);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_LE(highest, 10.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
}

TEST(MathTest, RandomDrawsFollowTheirRanges) {
    RandomGenerator generator(42);
    std::set<int> seen;
    bool sawLowEnd = false;
    for (int i = 0; i < 5000; ++i) {
        // The upper end is excluded for whole numbers: 4 to 8 are possible, hence the five
        // distinct values below. The float range may include both ends.
        const int n = generator.Range(4, 9);
        ASSERT_GE(n, 4);
        ASSERT_LT(n, 9);
        seen.insert(n);
        const float f = generator.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const Vector2 p = generator.InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f + 1e-6f);
        sawLowEnd = sawLowEnd || p.x < -0.9f;
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(sawLowEnd);
    // An empty range gives its lower end.
    EXPECT_EQ(generator.Range(3, 3), 3);
    // Seeds repeat.
    RandomGenerator a(7);
    RandomGenerator b(7);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.NextUInt(), b.NextUInt());
    }
}

TEST(MathTest, ColoursParseAndPrintAsHex) {
    EXPECT_EQ(Color::ParseHtml("#FF000080"), Color(1, 0, 0, 128 / 255.0f));
    // In the short form each digit stands for a doubled pair, and a missing alpha means opaque.
    EXPECT_EQ(Color::ParseHtml("#0f0"), Color(0, 1, 0, 1));
    EXPECT_FALSE(Color::ParseHtml("FF0000").has_value());
    EXPECT_FALSE(Color::ParseHtml("#GG0000").has_value());
    // The output has no leading '#', which ParseHtml requires.
    EXPECT_EQ(Color(1, 1, 1, 1).ToHex(), "FFFFFFFF");
    EXPECT_EQ(Color(0, 0, 0, 1).ToHex(), "000000FF");
}

} // namespace
