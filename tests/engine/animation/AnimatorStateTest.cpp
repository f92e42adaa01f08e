// Animator states: transitions on parameters and exit times, playing a state
// by name, and starting over (Rebind, re-activation).

#include "EventLog.h"
#include "support/EngineFixture.h"

#include "engine/animation/Animation.h"
#include "engine/render/Render.h"

#include <cmath>
#include <functional>

using namespace engine;
using animtest::EventLog;

namespace {

// Places an animator running the Moves controller next to an event log on one object. Tests read
// the outcome through State and Height.
class AnimatorStateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        object = SceneObject::Create("Walker");
        log = object->AddComponent<EventLog>();
        animator = object->AddComponent<Animator>();
        animator->SetController(Assets::Load<AnimatorController>("animation/Moves.json"));
    }

    std::string_view State() const { return animator->CurrentStateInfo().name; }
    // Local y shows which pose was last written to the transform, so tests can tell an applied
    // frame from a mere change of state.
    float Height() const { return object->GetTransform().LocalPosition().y; }

    SceneObject* object = nullptr;
    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

// The steps share one animator and each begins in the state the previous one ended in, so their
// order matters.
TEST_F(AnimatorStateTest, TransitionsFollowBoolTriggerFloatIntAndExitTime) {
    struct Step {
        const char* what;
        std::function<void(Animator&)> act;
        int frames;
        const char* state;
    };
    // The frame that enters Hit already counts towards its time: 1 + 28 + 1 frames make 30, which
    // is 0.5 s at 60 frames a second. One frame fewer has to leave it in Hit.
    const Step steps[] = {
        {"default state", [](Animator&) {}, 1, "Idle"},
        {"bool true", [](Animator& a) { a.SetBool("isWalking", true); }, 1, "Walk"},
        {"float greater", [](Animator& a) { a.SetFloat("speed", 1.0f); }, 1, "Run"},
        {"float less", [](Animator& a) { a.SetFloat("speed", 0.2f); }, 1, "Walk"},
        {"bool false", [](Animator& a) { a.SetBool("isWalking", false); }, 1, "Idle"},
        {"trigger from any state", [](Animator& a) { a.SetTrigger("hit"); }, 1, "Hit"},
        {"before the exit time", [](Animator&) {}, 28, "Hit"},
        {"at the exit time (0.5 s)", [](Animator&) {}, 1, "Idle"},
        {"int equals", [](Animator& a) { a.SetInteger("lives", 0); }, 1, "Out"},
    };
    for (const Step& step : steps) {
        // The parameter is set before the frames run, so the first of those updates already sees
        // it.
        step.act(*animator);
        Frames(step.frames);
        EXPECT_EQ(State(), step.state) << step.what;
    }
    // A trigger can be read back with GetBool; it reads false once a transition has used it.
    EXPECT_FALSE(animator->GetBool("hit")) << "the transition consumed the trigger";
    EXPECT_EQ(log->Count("hit over"), 1) << "the exit-time transition still fired the clip's last event";
}

TEST_F(AnimatorStateTest, ExitTimeBelowOneInALoopWaitsForTheNextLoop) {
    animator->SetBool("isWalking", true);
    animator->SetFloat("speed", 1.0f);
    Frames(2);                         // Idle → Walk → Run, one transition an update
    animator->SetFloat("speed", 0.5f); // neither greater nor less: stays in Run
    ASSERT_EQ(State(), "Run");
    // The frame that entered Run counts too, so 18 frames have played: 0.3 s at double speed is
    // 0.6.
    Frames(17); // Run plays its clip twice as fast: normalised time 0.6
    EXPECT_NEAR(animator->CurrentStateInfo().normalisedTime, 0.6f, 1e-4f);
    // The condition turns true at 0.6, after this pass's exit point at 0.5, so the transition has
    // to wait for 1.5.
    animator->SetBool("isWalking", false);
    // 18 + 25 = 43 frames at 1/30 of the clip each give 1.43. Four more give 1.57, with 1.5
    // crossed on the way.
    Frames(25); // 1.43: the 0.5 of this loop has gone by
    EXPECT_EQ(State(), "Run");
    Frames(4); // 1.57: the next loop's 0.5 has come
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorStateTest, PlayWithUpdateZeroAppliesThatFrameAndPlayingTheSameStateCarriesOn) {
    animator->Play("Pose", 0.5f);
    // An update of zero length writes the pose for the requested time without moving the clock, so
    // the height can be checked exactly: 1.5 at 0.5.
    animator->Update(0.0f);
    EXPECT_EQ(State(), "Pose");
    EXPECT_FLOAT_EQ(Height(), 1.5f);
    EXPECT_FLOAT_EQ(animator->CurrentStateInfo().normalisedTime, 0.5f);

    // Six frames are 0.1 s, which takes the height from 1.5 to 1.6.
    Frames(6);
    animator->Play("Pose");
    animator->Update(0.0f);
    EXPECT_NEAR(Height(), 1.6f, 1e-4f) << "playing the current state again does not restart it";
    // Unlike the call without a time, an explicit time moves the clock even when the state is
    // already playing.
    animator->Play("Pose", 0.0f);
    animator->Update(0.0f);
    EXPECT_FLOAT_EQ(Height(), 1.0f);

    // Capturing starts here so that just the next two calls are counted: an unknown state and an
    // unknown parameter give one warning each and leave the current state alone.
    testsupport::LogCapture capture;
    animator->Play("Fly");
    animator->SetBool("isFlying", true);
    EXPECT_EQ(State(), "Pose");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorStateTest, RebindAndReactivationStartOverFromDefaults) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Rebind", [this] { animator->Rebind(); }},
        {"re-activation",
         [this] {
             object->SetActive(false);
             object->SetActive(true);
         }},
    };
    // Both ways run on the same object, so the second also depends on the first having left it in
    // the default state.
    for (const auto& [name, startOver] : ways) {
        animator->SetBool("isWalking", true);
        // Differs from the default of 3, so the check after starting over can tell a reset from a
        // value left alone.
        animator->SetInteger("lives", 2);
        Frames(30);
        ASSERT_EQ(State(), "Walk") << name;
        // The height must have left 0 first, or finding 0 after the restart would prove nothing.
        ASSERT_GT(Height(), 1.0f) << name;

        // No frame runs between this call and the checks: state, parameters and pose must all be
        // back when it returns.
        startOver();
        EXPECT_EQ(State(), "Idle") << name;
        EXPECT_FALSE(animator->GetBool("isWalking")) << name;
        EXPECT_EQ(animator->GetInteger("lives"), 3) << name;
        EXPECT_FLOAT_EQ(Height(), 0.0f) << name << ": the default state's first frame is applied at once";
    }
}

TEST_F(AnimatorStateTest, ClipsDriveColourSpriteEnabledActiveScaleAndRotation) {
    SceneManager::LoadSceneNow("AnimLamp");
    SceneObject* lamp = FindObjectByPath("Lamp");
    auto* bulb = FindObjectByPath("Lamp/Bulb")->GetComponent<SpriteRenderer>();
    // Spark is already inactive at this point, so the lookup by path has to find inactive objects
    // too.
    SceneObject* spark = FindObjectByPath("Lamp/Bulb/Spark");
    auto* blink = lamp->GetComponent<Animator>();
    auto* on = Assets::Load<Sprite>("animation/On.svg");
    auto* off = Assets::Load<Sprite>("animation/Off.svg");

    EXPECT_FALSE(spark->ActiveSelf()) << "the first frame is applied when the animator starts";
    EXPECT_FLOAT_EQ(bulb->GetColor().a, 1.0f);

    struct Sample {
        float time;
        float alpha;
        Sprite* sprite;
        bool bulbEnabled;
        bool sparkActive;
        float scaleX;
        float rotation;
    };
    // Alpha, scale and rotation are blended between keys, so at 0.5 they stand halfway. Sprite,
    // enabled and active change in steps: at 0.5 the sprite and the spark have switched, while the
    // bulb stays enabled until 1.0.
    const Sample samples[] = {
        {0.0f, 1.0f, on, true, false, 1.0f, 0.0f},
        {0.5f, 0.5f, off, true, true, 2.0f, 45.0f},
        {1.0f, 0.0f, off, false, true, 3.0f, 90.0f},
    };
    for (const Sample& s : samples) {
        blink->Play("Blink", s.time);
        blink->Update(0.0f);
        EXPECT_NEAR(bulb->GetColor().a, s.alpha, 1e-5f) << s.time;
        // Compares pointers, which works because loading the same path again gives the same sprite
        // object.
        EXPECT_EQ(bulb->GetSprite(), s.sprite) << s.time;
        EXPECT_EQ(bulb->Enabled(), s.bulbEnabled) << s.time;
        EXPECT_EQ(spark->ActiveSelf(), s.sparkActive) << s.time;
        EXPECT_NEAR(lamp->GetTransform().LocalScale().x, s.scaleX, 1e-5f) << s.time;
        // Compares the angles around the circle, so a rotation read back as a full turn more or
        // less still matches.
        EXPECT_NEAR(Mathf::DeltaAngle(lamp->GetTransform().LocalEulerAngles().z, s.rotation), 0.0f, 1e-3f)
            << s.time;
    }
}

// Another writer of an animated property (a weapon put back on its socket each
// frame) loses to the pose the animator holds, frame after frame, whether the
// clip holds a flat value, stands on its last frame or is stopped.
TEST_F(AnimatorStateTest, HeldPoseIsWrittenAgainOverAnotherWriter) {
    animator->SetController(Assets::Load<AnimatorController>("animation/Held.json"));
    struct Case {
        const char* what;
        std::function<void(Animator&)> hold;
    };
    // Each hold brings the animator to the pose under test and may run frames of its own: 40
    // frames carry Rise to its end, while 12 leave it halfway, where the speed is set to 0.
    const Case cases[] = {
        {"flat curves of a looping clip", [](Animator& a) { a.Play("Flat"); }},
        {"a clip on its last frame",
         [](Animator& a) {
             a.Play("Rise", 0.0f);
             Frames(40);
         }},
        {"a stopped clip halfway",
         [](Animator& a) {
             a.Play("Rise", 0.0f);
             Frames(12);
             a.SetSpeed(0.0f);
         }},
    };
    Transform& transform = object->GetTransform();
    for (const Case& c : cases) {
        // Undoes the speed of 0 that the stopped case leaves behind, so a case added after it
        // would still play.
        animator->SetSpeed(1.0f);
        c.hold(*animator);
        // Lets the animator write its pose once before it is read as the reference.
        Frames(1);
        const float held = transform.LocalPosition().y;
        for (int frame = 0; frame < 3; ++frame) {
            // 9 is far from the held height, so a frame in which the animator skipped its write
            // would show at once.
            transform.SetLocalPosition({0.0f, 9.0f, 0.0f});
            Frames(1);
            // Exact equality is meant: the same held value is written again, with no drift
            // allowed.
            EXPECT_EQ(transform.LocalPosition().y, held) << c.what << ", frame " << frame;
        }
    }
}

// A loop that runs for minutes is sampled where fmod puts its clip time, to
// the bit, on every pass: a length that is no power of two is the hard case.
TEST_F(AnimatorStateTest, ALongLoopIsSampledAtItsTimeWithinThePass) {
    auto* controller = Assets::Load<AnimatorController>("animation/Held.json");
    animator->SetController(controller);
    animator->Play("Sway", 0.0f);
    // Index 2 must be the state played as "Sway", and its first curve must drive the local y that
    // Height reads; otherwise the heights would be compared with another curve.
    const ClipCurve& curve = controller->States()[2].clipAsset->Curves().front();
    const double length = controller->States()[2].clipAsset->Length();
    double time = 0.0;
    // 6000 frames are 100 s of play, enough for small rounding differences in the clip time to add
    // up and show.
    for (int frame = 0; frame < 6000; ++frame) {
        Frames(1);
        // The step is rounded to float before it is widened and summed in double. Adding 1.0 /
        // 60.0 directly would differ a little each frame, and the exact comparison below would
        // fail once the sums drift apart.
        time += static_cast<double>(static_cast<float>(1.0 / 60.0));
        ASSERT_EQ(Height(), curve.Number(static_cast<float>(std::fmod(time, length)))) << "frame " << frame;
    }
}

// Flat curves are written without evaluating them, so only the values the
// curve itself gives back exactly, at any time, may be marked flat.
TEST_F(AnimatorStateTest, OnlyCurvesThatGiveTheirValueBackExactlyAreFlat) {
    const auto* controller = Assets::Load<AnimatorController>("animation/Held.json");
    const AnimationClip* clip = controller->States()[0].clipAsset;
    ASSERT_NE(clip, nullptr);
    // Collects the flat curves' names in file order. Comparing the whole string catches a curve
    // wrongly marked flat as well as one wrongly left out.
    std::string flat;
    for (const ClipCurve& curve : clip->Curves()) {
        if (!curve.flat) {
            continue;
        }
        flat += (flat.empty() ? "" : " ") + curve.property;
        // Samples 0 to 1 inclusive in steps of 0.00001, with exact equality: one time that rounds
        // differently is enough to make the flat mark wrong.
        for (int step = 0; step <= 100000; ++step) {
            const float time = static_cast<float>(step) / 100000.0f;
            ASSERT_EQ(curve.Number(time), curve.flatValue) << curve.property << " at " << time;
        }
    }
    EXPECT_EQ(flat, "localPosition.y localPosition.z localScale.x localRotation.z")
        << "0.3 and -0.9 come out an ulp off at some times; 0.5, -2, 1 and 0 never do";
}

} // namespace
