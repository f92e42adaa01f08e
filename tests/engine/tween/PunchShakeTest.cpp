// Punches and shakes: they swing around the source and end exactly on it;
// shakes repeat under a fixed seed.

#include "support/EngineFixture.h"

#include "engine/tween/Tween.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// Plays punches and shakes frame by frame and judges the whole run by its offsets from the
// starting value. Each test puts a transform in place, starts a tween, and mostly lets a shared
// helper step frames and record one offset per frame until the tween ends. The recorded list then
// answers how far the motion went, in which directions, for how many frames and where it stopped.
// The source passed to the helper must match what the reader returns at rest, or every offset is
// shifted.
class PunchShakeTest : public testsupport::EngineTest {
protected:
    // The offsets from `source` read through `read` on every frame until the tween ends.
    std::vector<Vector3> Offsets(const Tween& tween, const std::function<Vector3()>& read,
                                 const Vector3& source) {
        std::vector<Vector3> offsets;
        // The cap of 600 frames, ten seconds at 60 frames a second, keeps a tween that never ends
        // from hanging the test.
        for (int i = 0; i < 600 && tween.IsActive(); ++i) {
            // Stepping before reading records the frame on which the tween ends as well, so the
            // last offset is the resting one.
            Frames(1);
            offsets.push_back(read() - source);
        }
        return offsets;
    }
    // The pointer to member lets one helper serve x, y and z. An empty list gives 0.
    static float Largest(const std::vector<Vector3>& offsets, float Vector3::*axis) {
        float largest = 0.0f;
        for (const Vector3& o : offsets) {
            largest = std::max(largest, std::abs(o.*axis));
        }
        return largest;
    }
};

TEST_F(PunchShakeTest, PunchesSwingBothWaysAndEndExactlyOnTheSource) {
    // Pairs a starter with a reader of the same property, so that one loop can judge all three
    // kinds of punch.
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> start;
        std::function<Vector3(const Transform&)> read;
    };
    const Case cases[] = {
        {"position",
         [](Transform& t) {
             return Tween::PunchPosition(t, {0, 1, 0}, 0.4f);
         },
         [](const Transform& t) { return t.LocalPosition(); }},
        {"scale",
         [](Transform& t) {
             return Tween::PunchScale(t, {0, 1, 0}, 0.4f, {8, 1.0f});
         },
         [](const Transform& t) { return t.LocalScale(); }},
        {"rotation",
         [](Transform& t) {
             return Tween::PunchRotation(t, {0, 1, 0}, 0.4f);
         },
         [](const Transform& t) {
             const Vector3 e = t.LocalEulerAngles();
             // Euler angles can wrap: a swing to -0.3 degrees may read as 359.7, which DeltaAngle
             // turns back into a signed offset.
             return Vector3(0, Mathf::DeltaAngle(0.0f, e.y), 0);
         }},
    };
    for (const Case& c : cases) {
        Transform& t = SceneObject::Create(c.name)->GetTransform();
        t.SetLocalPosition({2, 3, 0});
        t.SetLocalScale({1.5f, 1.5f, 1});
        // Read before the punch starts and through the same reader, so the offsets and the final
        // exact comparison share one baseline.
        const Vector3 source = c.read(t);
        const Tween punch = c.start(t).SetEase(Ease::Linear);
        const std::vector<Vector3> offsets = Offsets(
            punch, [&] { return c.read(t); }, source);

        const auto [low, high] = std::minmax_element(
            offsets.begin(), offsets.end(), [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
        EXPECT_GT(high->y, 0.6f) << c.name << ": springs most of the way to the punch";
        EXPECT_LE(high->y, 1.0f + 1e-4f) << c.name;
        EXPECT_LT(low->y, -0.1f) << c.name << ": swings back past the source";
        // 0.4 s at 60 frames a second is 24 frames, counting the one that ends the tween.
        EXPECT_EQ(offsets.size(), 24u) << c.name;
        EXPECT_EQ(c.read(t), source) << c.name;
    }
    Transform& t = SceneObject::Create("exact")->GetTransform();
    t.SetLocalScale({1.5f, 1.5f, 1});
    // 0.3 has no exact binary form, so an end value reached by adding and removing offsets could
    // miss 1.5 by a last bit. The exact comparisons below would show it.
    Tween::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.4f, {.vibrato = 8, .elasticity = 1.0f}).SetEase(Ease::OutSine);
    Frames(24);
    EXPECT_EQ(t.LocalScale().x, 1.5f) << "bit for bit";
    EXPECT_EQ(t.LocalScale().z, 1.0f);
}

TEST_F(PunchShakeTest, WithoutElasticityAPunchNeverSwingsPastTheSource) {
    Transform& t = SceneObject::Create("Button")->GetTransform();
    const Tween punch = Tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, {.vibrato = 10, .elasticity = 0.0f});
    const std::vector<Vector3> offsets = Offsets(
        punch, [&] { return t.LocalScale(); }, Vector3::One());
    for (const Vector3& o : offsets) {
        EXPECT_GE(o.x, -1e-6f);
    }
    // A punch that never moved would also pass the loop above; this rules that out.
    EXPECT_GT(Largest(offsets, &Vector3::x), 0.1f);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
}

TEST_F(PunchShakeTest, AShakeStaysWithinItsStrengthFadesAndEndsExactlyOnTheSource) {
    Transform& t = SceneObject::Create("Shake")->GetTransform();
    t.SetLocalPosition({2, 3, 0.5f});
    const Tween shake = Tween::ShakePosition(t, 1.0f, 0.5f, {.vibrato = 20});
    const std::vector<Vector3> offsets = Offsets(shake, [&] { return t.LocalPosition(); }, {2, 3, 0.5f});

    // An assertion that stops the test, because the slices below reach 45 elements in and would
    // run off a shorter list.
    ASSERT_EQ(offsets.size(), 60u);
    // Compares the first third of the shake with its last quarter, frames 1 to 20 against 46 to
    // 60.
    const std::vector<Vector3> early(offsets.begin(), offsets.begin() + 20);
    const std::vector<Vector3> late(offsets.begin() + 45, offsets.end());
    EXPECT_GT(Largest(early, &Vector3::x) + Largest(early, &Vector3::y), 0.3f);
    EXPECT_LT(Largest(late, &Vector3::x) + Largest(late, &Vector3::y),
              Largest(early, &Vector3::x) + Largest(early, &Vector3::y))
        << "fades out";
    for (const Vector3& o : offsets) {
        // The limit is on the length of the offset, so x and y together stay within 0.5, not each
        // on its own.
        EXPECT_LE(o.Magnitude(), 0.5f + 1e-4f);
        EXPECT_EQ(o.z, 0.0f) << "a single strength shakes in the plane";
    }
    EXPECT_EQ(t.LocalPosition().x, 2.0f);
    EXPECT_EQ(t.LocalPosition().y, 3.0f);
    EXPECT_EQ(t.LocalPosition().z, 0.5f);
}

TEST_F(PunchShakeTest, ShakesRepeatUnderTheSameSeed) {
    const auto run = [this](std::uint64_t seed) {
        Engine::Reset();
        // Seeding comes after the reset and before the shake is created, so whatever the shake
        // draws comes from this seed.
        Random::Seed(seed);
        Transform& t = SceneObject::Create("Camera Shake")->GetTransform();
        const Tween shake = Tween::ShakePosition(t, 0.3f, Vector3(0.5f, 0.5f, 0.5f), {.vibrato = 10});
        return Offsets(
            shake, [&] { return t.LocalPosition(); }, Vector3::Zero());
    };
    const std::vector<Vector3> first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
    EXPECT_GT(Largest(first, &Vector3::z), 0.0f) << "a vector strength with z shakes z too";
    EXPECT_EQ(first.back(), Vector3::Zero());
}

TEST_F(PunchShakeTest, RotationShakesTurnAboutZAndSnappingKeepsWholeUnits) {
    Transform& t = SceneObject::Create("Sign")->GetTransform();
    t.SetLocalEulerAngles({0, 0, 45});
    const Tween shake = Tween::ShakeRotation(t, 0.5f, 30.0f);
    const std::vector<Vector3> turns = Offsets(
        shake,
        [&] {
            const Vector3 e = t.LocalEulerAngles();
            // Already an offset from the starting 45 degrees, so a reading of 40 gives -5; that is
            // why the source passed below is zero.
            return Vector3(Mathf::DeltaAngle(0, e.x), Mathf::DeltaAngle(0, e.y), Mathf::DeltaAngle(45, e.z));
        },
        Vector3::Zero());
    EXPECT_GT(Largest(turns, &Vector3::z), 5.0f);
    EXPECT_LT(Largest(turns, &Vector3::x) + Largest(turns, &Vector3::y), 1e-3f);
    EXPECT_EQ(t.LocalRotation(), Quaternion::Euler(0, 0, 45));

    Transform& pixel = SceneObject::Create("Pixel")->GetTransform();
    // With another ease, frame 6 would fall elsewhere on the path than its first point, which the
    // rounding checks rely on.
    Tween::ShakePosition(pixel, 0.5f, 4.0f, {.vibrato = 10, .snapping = true}).SetEase(Ease::Linear);
    Frames(6); // 0.1 s: exactly on the first point of the path
    EXPECT_NEAR(pixel.LocalPosition().x, std::round(pixel.LocalPosition().x), 1e-3f);
    EXPECT_NEAR(pixel.LocalPosition().y, std::round(pixel.LocalPosition().y), 1e-3f);
    // Zero is a whole number too, so the rounding checks alone would pass for a shake that had not
    // moved.
    EXPECT_GT(pixel.LocalPosition().Magnitude(), 0.5f);
}

} // namespace
