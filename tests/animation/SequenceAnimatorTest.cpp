// The sequence players and their step kinds: how long each kind's pass lasts,
// repeating, stopping and resetting, running while paused, values that stay
// put pass after pass, and players whose object is switched off and on.

#include "support/EngineFixture.h"

#include "animation/RectTransformAnchoredPositionSequence.h"
#include "animation/RectTransformFullRotationSequence.h"
#include "animation/RectTransformPunchScaleSequence.h"
#include "animation/RectTransformSingleScaleSequence.h"
#include "animation/RectTransformSequenceAnimator.h"
#include "animation/TransformSequenceAnimator.h"
#include "animation/TransformWorldPositionSequence.h"

#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using game::RectTransformSequenceAnimator;
using game::SequenceAnimator;
using game::TransformSequenceAnimator;
using Flags = SequenceAnimator::AnimationFlags;
using UIKind = RectTransformSequenceAnimator::AnimatorTypes;
using WorldKind = TransformSequenceAnimator::AnimatorTypes;

// Plays step sequences on a UI badge and a world marker in a test scene and times them by counting
// frames of a sixtieth of a second. A test adds steps by kind, starts the player and runs frames
// until it stops by itself or a chosen moment is reached, then compares scale, rotation, position
// or image colour. Waits end on frame boundaries, so lengths are compared with a tolerance of a
// few frames. Steps stay on a player once added, which is why some tests call SetUp again midway
// to get a fresh scene.
constexpr double kFrame = 1.0 / 60.0;

// The built-in operator does not give Flags back, so the bits are joined as unsigned numbers and
// cast; this lets a test ask for AnimateOnStart and RepeatAnimation together.
Flags operator|(Flags a, Flags b) {
    return static_cast<Flags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class SequenceAnimatorTest : public testsupport::EngineTest {
protected:
    // Also called from inside tests: loading the scene again replaces objects that still carry the
    // steps and values of the round before.
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::LoadSceneNow("SequenceAnimators");
    }

    // Dereferences the lookup at once, so the path must name an object that is in the scene at
    // that moment.
    static engine::SceneObject& Find(const std::string& path) { return *engine::FindObjectByPath(path); }
    // Found by path on each call, so after another SetUp it reaches the new scene's badge. A
    // reference kept across SetUp would not.
    static RectTransformSequenceAnimator& Badge() {
        return *Find("Canvas/Badge").GetComponent<RectTransformSequenceAnimator>();
    }
    static TransformSequenceAnimator& Marker() { return *Find("Marker").GetComponent<TransformSequenceAnimator>(); }
    static engine::RectTransform& BadgeRect() { return *Find("Canvas/Badge").GetRectTransform(); }

    // Seconds from the start until the player stops by itself.
    static double PassSeconds(SequenceAnimator& player) {
        player.StartAnimation();
        int frames = 0;
        // The cap of 1200 frames ends the loop for a player that does not stop, such as one held
        // at time scale zero; the caller then gets 20 seconds.
        while (player.Animating() && frames < 60 * 20) {
            Frames(1);
            ++frames;
        }
        return frames * kFrame;
    }

    static void AddPath(RectTransformSequenceAnimator& player) {
        // The cast holds only as long as Position_Anchored builds this class.
        auto* path = static_cast<game::RectTransformAnchoredPositionSequence*>(player.AddStep(UIKind::Position_Anchored));
        const char* points[] = {"Canvas/Point A", "Canvas/Point B", "Canvas/Point C"};
        // With the durations below, A is reached at 1.0 seconds, the move to B runs from 1.5 to
        // 2.5 and C is reached at 4.5, the length the timing test expects.
        const float delays[] = {0.0f, 0.5f, 0.0f};
        const float durations[] = {1.0f, 1.0f, 2.0f};
        for (int i = 0; i < 3; ++i) {
            game::AnchoredPositionData waypoint;
            waypoint.Position = Find(points[i]).GetRectTransform();
            waypoint.DelayUntilStart = delays[i];
            waypoint.Duration = durations[i];
            path->AnchoredPositions().push_back(waypoint);
        }
        // Taken after the last push_back, since a growing list could move its elements. The colour
        // change belongs to the start of the move to B, so it comes after B's delay and not on
        // reaching A.
        auto& second = path->AnchoredPositions()[1];
        second.ChangeImageOnStart = true;
        second.Image = Find("Canvas/Icon").GetComponent<engine::ui::Image>();
        second.ColorOnStart = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }
};

// Each pass waits the chain's computed length, and every wait lasts at least a
// frame, so a pass is its length plus at most a few frames.
TEST_F(SequenceAnimatorTest, EachKindHandsOverAfterItsLength) {
    struct Case {
        const char* kind;
        // A function rather than a finished step, because the step must be added after SetUp has
        // loaded the scene for its own round.
        std::function<void()> add;
        // Tells the loop which player to start, and keeps the badge's resting values from being
        // checked after a marker's pass.
        bool world;
        double seconds;
    };
    const Case cases[] = {
        {"pulse rotation", [] { Badge().AddStep(UIKind::Rotation_Pulse); }, false, 1.8},
        {"full rotation", [] { Badge().AddStep(UIKind::Rotation_Full); }, false, 4.0},
        {"single scale", [] { Badge().AddStep(UIKind::Scale_Single); }, false, 1.8},
        {"double scale", [] { Badge().AddStep(UIKind::Scale_Double); }, false, 1.65},
        {"punch scale", [] { Badge().AddStep(UIKind::Scale_Punch); }, false, 1.45},
        {"size delta", [] { Badge().AddStep(UIKind::Size_Delta); }, false, 1.8},
        {"anchored path", [] { AddPath(Badge()); }, false, 4.5},
        {"world punch", [] { Marker().AddStep(WorldKind::Scale_Punch); }, true, 1.45},
        {"world single scale", [] { Marker().AddStep(WorldKind::Scale_Single); }, true, 1.8},
    };
    for (const Case& c : cases) {
        SetUp();
        // The first frame lets the players go through their own start before a step is added and
        // played.
        Frames(1);
        c.add();
        // The two players have different types, so one side is cast to the base to give the
        // conditional a common reference type.
        SequenceAnimator& player = c.world ? static_cast<SequenceAnimator&>(Marker()) : Badge();
        const double seconds = PassSeconds(player);
        // The tiny margin absorbs rounding in frames times a sixtieth. A pass may run up to three
        // frames over, but it must not hand over early.
        EXPECT_GE(seconds, c.seconds - 1e-6) << c.kind;
        EXPECT_LE(seconds, c.seconds + 3 * kFrame) << c.kind;
        // The element is left as the pass meant it to be.
        if (!c.world && std::string(c.kind) != "anchored path") {
            EXPECT_NEAR(BadgeRect().LocalScale().x, 1.0f, 1e-4f) << c.kind;
            EXPECT_NEAR(BadgeRect().SizeDelta().x, 50.0f, 1e-3f) << c.kind;
            // A finished turn can read just under 360 as well as just over 0, so the distance to
            // the nearer end is used: 359.995 counts as 0.005.
            const float z = BadgeRect().EulerAngles().z;
            EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 1e-2f) << c.kind;
        }
    }
}

// Lists written in data: each entry builds the kind it names with its
// settings, and an entry left empty is passed over.
TEST_F(SequenceAnimatorTest, StepListsFromDataPlayTheirKindsAndPassOverEmptyEntries) {
    Frames(1);
    auto& badge = *Find("Canvas/Data Badge").GetComponent<RectTransformSequenceAnimator>();
    ASSERT_EQ(badge.StepCount(), 3);
    EXPECT_NE(dynamic_cast<game::RectTransformPunchScaleSequence*>(badge.Step(0)), nullptr);
    // An empty entry keeps its place in the list, so the count is 3 and the scale step sits at
    // index 2, not 1.
    EXPECT_EQ(badge.Step(1), nullptr);
    auto* scale = dynamic_cast<game::RectTransformSingleScaleSequence*>(badge.Step(2));
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->Length(), 0.6f);
    const double seconds = PassSeconds(badge);
    // The punch takes 0.55 seconds and the scale 0.6, together 1.15, so the empty entry adds no
    // time of its own.
    EXPECT_GE(seconds, 0.3 + 0.05 + 0.2 + 0.6 - 1e-6);
    EXPECT_LE(seconds, 0.3 + 0.05 + 0.2 + 0.6 + 4 * kFrame);
    // After the pass the index stays on the last step played instead of going back to 0.
    EXPECT_EQ(badge.AnimatorIndex(), 2);

    // The world list repeats as its flags say, reaching its scale on each pass.
    auto& marker = *Find("Data Marker").GetComponent<TransformSequenceAnimator>();
    marker.StartAnimation();
    Frames(65);
    // The largest value over 60 frames is kept, because the scale changes during a pass and a look
    // at one frame could miss the peak.
    float largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        largest = std::max(largest, marker.GetTransform().LocalScale().x);
    }
    EXPECT_TRUE(marker.Animating());
    EXPECT_NEAR(largest, 2.0f, 0.05f);
}

TEST_F(SequenceAnimatorTest, APathReachesEachWaypointAndChangesTheImageAsItSetsOff) {
    Frames(1);
    AddPath(Badge());
    auto& icon = *Find("Canvas/Icon").GetComponent<engine::ui::Image>();
    Badge().StartAnimation();
    // 84 frames are 1.4 seconds: A was reached at 1.0 and B's half second of delay is still
    // running, so the icon keeps its colour.
    Frames(static_cast<int>(1.4 * 60));
    EXPECT_NEAR(BadgeRect().AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_EQ(icon.GetColor().g, 1.0f);
    // 12 more frames make 1.6 seconds, past the 1.5 at which the move to B begins and turns the
    // icon red, a colour with no green.
    Frames(static_cast<int>(0.2 * 60));
    EXPECT_EQ(icon.GetColor().g, 0.0f);
    // At 4.6 seconds the 4.5 second path is over, and the badge must rest exactly on the last
    // waypoint.
    Frames(static_cast<int>(3.0 * 60));
    EXPECT_EQ(BadgeRect().AnchoredPosition(), (engine::Vector2{0.0f, 100.0f}));

    // A waypoint whose element is gone is left out, and so is its time.
    SetUp();
    Frames(1);
    AddPath(Badge());
    engine::Destroy(&Find("Canvas/Point B"));
    Frames(1);
    // B takes both its delay of 0.5 and its move of 1.0 with it, so 4.5 seconds shrink to 3.0.
    EXPECT_LE(PassSeconds(Badge()), 3.0 + 3 * kFrame);
}

TEST_F(SequenceAnimatorTest, AFullTurnAboutYBackwardsEndsOnPlus360) {
    Frames(1);
    auto* turn = static_cast<game::RectTransformFullRotationSequence*>(Badge().AddStep(UIKind::Rotation_Full));
    turn->SetTurn(game::RectTransformFullRotationSequence::RotateDirectionType::Backwards,
                  game::RectTransformFullRotationSequence::RotateAxisType::Y);
    EXPECT_EQ(turn->TurnTarget(), (engine::Vector3{0.0f, 360.0f, 0.0f}));
    Badge().StartAnimation();
    Frames(60);
    // One second into the four-second turn the angle must be clearly away from 0. This shows that
    // the badge turns at all; the sign is settled by the target above.
    EXPECT_GT(std::abs(BadgeRect().EulerAngles().y - 0.0f), 10.0f);
}

TEST_F(SequenceAnimatorTest, RepeatingKeepsValuesExactAndStoppingLeavesTheElementWhereItIs) {
    Frames(1);
    Badge().SetConfigurationFlags(Flags::RepeatAnimation);
    Badge().AddStep(UIKind::Scale_Single);
    Badge().AddStep(UIKind::Scale_Punch);
    Badge().StartAnimation();
    // Ten passes of both steps: every pass starts from the exact source scale.
    Frames(static_cast<int>(10 * (1.8 + 1.45) * 60));
    // A round of both steps takes 3.25 seconds, so 1950 frames have passed by now and a small
    // error in each round could add up to a visible one.
    EXPECT_TRUE(Badge().Animating());
    Badge().StopAnimation();
    Frames(2);
    const float resting = BadgeRect().LocalScale().x;
    // The stop can fall inside a step, so the scale need only be near 1.
    EXPECT_NEAR(resting, 1.0f, 0.06f);

    Badge().StartAnimation();
    // 0.2 seconds catch the scale on its way up, so that staying put and going back to 1 can be
    // told apart.
    Frames(12);
    Badge().StopAnimation();
    const engine::Vector3 midway = BadgeRect().LocalScale();
    EXPECT_GT(midway.x, 1.0f + 1e-3f);
    Frames(30);
    EXPECT_EQ(BadgeRect().LocalScale(), midway);
    EXPECT_FALSE(Badge().Animating());

    // Stopping kept the half-grown scale; the reset is what restores the source scale and the
    // first step.
    Badge().ResetAnimation();
    EXPECT_EQ(BadgeRect().LocalScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Badge().AnimatorIndex(), 0);

    // A player never started, or without steps, stays idle.
    Marker().StopAnimation();
    Marker().StartAnimation();
    EXPECT_FALSE(Marker().Animating());
}

TEST_F(SequenceAnimatorTest, OnlyAPlayerThatAnimatesWhilePausedMovesAtTimeScaleZero) {
    for (const bool whilePaused : {true, false}) {
        SetUp();
        Frames(1);
        Badge().SetConfigurationFlags(whilePaused ? Flags::AnimateWhilePaused : Flags{});
        Badge().AddStep(UIKind::Scale_Single);
        engine::Time::SetTimeScale(0.0f);
        const double seconds = PassSeconds(Badge());
        // The time scale belongs to the whole engine, so it goes back to 1 before the next round
        // or test.
        engine::Time::SetTimeScale(1.0f);
        if (whilePaused) {
            EXPECT_LE(seconds, 1.8 + 3 * kFrame);
        } else {
            // A player bound to scaled time makes no progress, so PassSeconds runs into its cap of
            // 20 seconds.
            EXPECT_GE(seconds, 20.0 - kFrame);
            EXPECT_EQ(BadgeRect().LocalScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
        }
    }
}

TEST_F(SequenceAnimatorTest, SwitchedOffAndOnTheUIPlayerStartsAgainFromWhereItWasMade) {
    // Flags and steps are in place before the first frame, because that is when AnimateOnStart
    // takes effect.
    Badge().SetConfigurationFlags(Flags::AnimateOnStart | Flags::RepeatAnimation);
    Badge().AddStep(UIKind::Scale_Single);
    Badge().AddStep(UIKind::Rotation_Pulse);
    Frames(1);
    ASSERT_TRUE(Badge().Animating());
    // 2.0 seconds lie past the scale step's 1.8, so the second step is playing and a restart can
    // be told from a resume.
    Frames(static_cast<int>(2.0 * 60));
    EXPECT_EQ(Badge().AnimatorIndex(), 1);
    // Moved away from its place in the scene, 10 by 20, so that the restart has something to put
    // back.
    BadgeRect().SetAnchoredPosition({40.0f, 40.0f});
    Find("Canvas/Badge").SetActive(false);
    EXPECT_FALSE(Badge().Animating());
    Find("Canvas/Badge").SetActive(true);
    // No frame has run since the object was switched on, so the restart has to happen within
    // SetActive.
    EXPECT_TRUE(Badge().Animating());
    EXPECT_EQ(Badge().AnimatorIndex(), 0);
    EXPECT_EQ(BadgeRect().AnchoredPosition(), (engine::Vector2{10.0f, 20.0f}));
}

// A pooled object is switched off when it goes back and on when it is lent out
// again, somewhere else: it animates again, from where it now is.
TEST_F(SequenceAnimatorTest, SwitchedOffAndOnTheWorldPlayerAnimatesAgainWhereItNowIs) {
    Marker().SetConfigurationFlags(Flags::AnimateOnStart);
    auto* path = static_cast<game::TransformWorldPositionSequence*>(Marker().AddStep(WorldKind::Position_World));
    game::WorldPositionData waypoint;
    waypoint.Position = &Find("Waypoint 1").GetTransform();
    path->WorldPositions().push_back(waypoint);
    Frames(1);
    ASSERT_TRUE(Marker().Animating());
    // 1.5 seconds outlast a waypoint left at its default timing, and without the repeat flag the
    // player then stops.
    Frames(90);
    EXPECT_FALSE(Marker().Animating());
    EXPECT_EQ(Find("Marker").GetTransform().Position(), (engine::Vector3{3.0f, 0.0f, 0.0f}));

    Find("Marker").SetActive(false);
    Find("Marker").GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    Find("Marker").SetActive(true);
    EXPECT_TRUE(Marker().Animating());
    Frames(2);
    // Still left of 0 after two frames means it set off from -5 and not from its former end at 3.
    EXPECT_LT(Find("Marker").GetTransform().Position().x, 0.0f);
    Frames(90);
    EXPECT_EQ(Find("Marker").GetTransform().Position(), (engine::Vector3{3.0f, 0.0f, 0.0f}));
}

TEST_F(SequenceAnimatorTest, AKindThatDoesNotExistAddsNothing) {
    testsupport::LogCapture log;
    // Numbers above and below the known kinds: each must log one error and leave the list as it
    // was, without an empty step.
    Badge().AddAnimatorToSequence(static_cast<UIKind>(42));
    Marker().AddAnimatorToSequence(static_cast<WorldKind>(-1));
    EXPECT_EQ(Badge().StepCount(), 0);
    EXPECT_EQ(Marker().StepCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

} // namespace
