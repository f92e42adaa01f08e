// Single tweens: values over frames, ends, callbacks, control by handle and by
// target, clocks, loops, rotations and the value tweens other modules build on.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A component with a float behind accessors, like a filled UI image.
class Gauge : public Component {
    // Declares Describe, which is why that has to be defined outside the class, next to the
    // defining macro.
    ENGINE_TYPE(Gauge, Component)
public:
    float FillAmount() const { return _fill; }
    void SetFillAmount(float fill) { _fill = fill; }

private:
    // Starts full, so a tween down to 0 has a visible halfway value of 0.5.
    float _fill = 1.0f;
};
// Describes no properties: the tween below reaches the fill through pointers to the two accessors.
void Gauge::Describe(TypeBuilder<Gauge>&) {}
ENGINE_DEFINE_TYPE(Gauge)

class TweenTest : public testsupport::EngineTest {
protected:
    // Returns a reference to a component of the new object, so it must not be used once a test has
    // destroyed that object.
    Transform& NewTransform(const char* name = "Mover") { return SceneObject::Create(name)->GetTransform(); }

    struct Calls {
        int complete = 0;
        int kill = 0;
        int update = 0;
    };
    // Hooks the counters onto the caller's tween. The callbacks hold a reference to the counters,
    // which must therefore outlive the tween.
    static Tween& Count(Tween& tween, Calls& calls) {
        return tween.OnComplete([&calls] { calls.complete++; })
            .OnKill([&calls] { calls.kill++; })
            .OnUpdate([&calls] { calls.update++; });
    }
};

TEST_F(TweenTest, PositionFollowsTheEaseFrameByFrameAndEndsExactly) {
    Transform& t = NewTransform();
    t.SetPosition({1, 2, 0});
    Tween tween = Tween::Move(t, {11, 2, 0}, 1.0f).SetEase(Ease::Linear);
    Calls calls;
    Count(tween, calls);

    // A quarter of the way from 1 to 11 is 1 + 2.5 = 3.5.
    Frames(15);
    EXPECT_NEAR(t.Position().x, 3.5f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(t.Position().x, 6.0f, 1e-4f);
    // Stops on frame 59, one short of the end, to show that completion does not come early.
    Frames(29);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(calls.complete, 0);
    Frames(1);
    EXPECT_EQ(t.Position().x, 11.0f) << "exactly on the 60th frame of a 1 s tween";
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls.complete, 1);
    EXPECT_EQ(calls.kill, 1);
    // One update for each frame, the finishing one included.
    EXPECT_EQ(calls.update, 60);
    Frames(5);
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(TweenTest, NewTweensUseTheDefaultEaseWhichASettingChanges) {
    Transform& a = NewTransform("A");
    Tween::MoveLocal(a, {4, 0, 0}, 1.0f);
    Frames(30);
    EXPECT_NEAR(a.LocalPosition().x, 3.0f, 1e-3f) << "OutQuad at one half is 3/4";

    // Changed after the first tween was made, so only the second can show the effect: halfway to 4
    // is now 2 instead of 3.
    Tween::SetDefaultEase(Ease::Linear);
    Transform& b = NewTransform("B");
    Tween::MoveLocal(b, {4, 0, 0}, 1.0f);
    Frames(30);
    EXPECT_NEAR(b.LocalPosition().x, 2.0f, 1e-3f);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletingAndCompleteJumpsToTheEnd) {
    Transform& t = NewTransform();
    Tween killed = Tween::Scale(t, {3, 3, 3}, 1.0f).SetEase(Ease::Linear);
    Calls killedCalls;
    Count(killed, killedCalls);
    Frames(30);
    // Half of the way from scale 1 to 3 has passed, so the scale must stay at 2 from here on.
    killed.Kill();
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(killedCalls.complete, 0);
    EXPECT_EQ(killedCalls.kill, 1);
    Frames(30);
    EXPECT_NEAR(t.LocalScale().x, 2.0f, 1e-4f);

    Tween completed = Tween::Scale(t, {5, 5, 5}, 1.0f);
    Calls completedCalls;
    Count(completed, completedCalls);
    // One frame in, the scale is still far from 5, so the end value checked below can only come
    // from the jump.
    Frames(1);
    completed.Complete();
    EXPECT_EQ(t.LocalScale(), Vector3(5, 5, 5));
    EXPECT_EQ(completedCalls.complete, 1);
    EXPECT_EQ(completedCalls.kill, 1);

    // Handles to finished tweens do nothing, also once their slot serves a new tween.
    Tween next = Tween::Scale(t, {1, 1, 1}, 1.0f);
    // If one of these old handles reached the slot's new tween, that tween would be finished or
    // paused and the check on it below would fail.
    killed.Kill(KillMode::Complete);
    completed.Complete();
    completed.Pause();
    EXPECT_EQ(killedCalls.complete, 0);
    EXPECT_EQ(completedCalls.complete, 1);
    EXPECT_TRUE(next.IsPlaying());
    // A handle built without a tween reports itself inactive, and killing it has no effect.
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();
}

TEST_F(TweenTest, ControlByTargetReachesTheTweensOfAComponentOrOfAnObject) {
    Transform& t = NewTransform();
    Transform& other = NewTransform("Other");
    Tween move = Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween grow = Tween::Scale(t, {2, 2, 2}, 1.0f).SetEase(Ease::Linear);
    // On another object, to show that control by target leaves it alone.
    Tween elsewhere = Tween::Move(other, {10, 0, 0}, 2.0f);
    Calls moveCalls;
    Count(move, moveCalls);

    Frames(30);
    // Both tweens target the transform but are addressed through its object.
    EXPECT_EQ(Tween::PauseAll(t.Object()), 2) << "an object's tweens include those on its transform";
    const Vector3 paused = t.Position();
    Frames(20);
    EXPECT_EQ(t.Position(), paused);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_TRUE(elsewhere.IsPlaying());

    EXPECT_EQ(Tween::PlayAll(t), 2);
    // The 20 paused frames do not count: 30 + 15 played frames are 0.75 s, so x is 7.5.
    Frames(15);
    EXPECT_NEAR(t.Position().x, 7.5f, 1e-3f) << "picks up where it was paused";

    EXPECT_EQ(Tween::KillAll(t), 2);
    EXPECT_EQ(moveCalls.complete, 0) << "killing by target does not complete by default";
    EXPECT_FALSE(grow.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());

    Tween again = Tween::Move(t, {-1, 0, 0}, 1.0f);
    Calls againCalls;
    Count(again, againCalls);
    // No frame has run since this tween was made, so the end position and the completion callback
    // both come from the kill mode.
    EXPECT_EQ(Tween::KillAll(t, KillMode::Complete), 1);
    EXPECT_EQ(t.Position(), Vector3(-1, 0, 0));
    EXPECT_EQ(againCalls.complete, 1);

    Tween::Move(t, {4, 0, 0}, 1.0f);
    EXPECT_EQ(Tween::CompleteAll(t.Object()), 1);
    EXPECT_EQ(t.Position(), Vector3(4, 0, 0));
    // Completing a tween also removes it, so nothing is left here to kill.
    EXPECT_EQ(Tween::KillAll(t), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZeroAndScaledOnesStandStill) {
    Transform& scaled = NewTransform("Scaled");
    Transform& unscaled = NewTransform("Unscaled");
    Tween::Move(scaled, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Tween::Move(unscaled, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUpdate(TweenClock::Unscaled);
    // Set after both tweens were made, so the clock's effect is seen on tweens that already exist.
    Time::SetTimeScale(0.0f);
    Frames(15);
    EXPECT_EQ(scaled.Position().x, 0.0f);
    EXPECT_NEAR(unscaled.Position().x, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(unscaled.Position().x, 1.0f);

    Time::SetTimeScale(2.0f);
    // Six frames at double speed are 0.2 s of the 0.5 s tween, hence 0.4. The frames at scale zero
    // added nothing.
    Frames(6);
    EXPECT_NEAR(scaled.Position().x, 0.4f, 1e-4f) << "scaled time runs at the time scale";
}

TEST_F(TweenTest, ATweenWhoseObjectIsDestroyedStopsQuietlyAndOneOnAnInactiveObjectRunsOn) {
    Transform& doomed = NewTransform("Doomed");
    Transform& hidden = NewTransform("Hidden");
    Tween gone = Tween::Move(doomed, {5, 0, 0}, 1.0f);
    Calls goneCalls;
    Count(gone, goneCalls);
    Tween running = Tween::Move(hidden, {5, 0, 0}, 0.5f).SetEase(Ease::Linear);
    // Deactivated before its first frame, so the whole of this tween runs on an inactive object.
    hidden.Object().SetActive(false);

    // A value tween whose callbacks use a component dies with that component.
    auto* owner = SceneObject::Create("Owner")->AddComponent<SpriteRenderer>();
    float value = 0.0f;
    // The two functions do not tell the tween whose they are; the link supplies an owner whose
    // destruction ends it.
    Tween linked = Tween::FloatTo([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
                       .SetLink(*owner)
                       .OnComplete([&goneCalls] { goneCalls.complete++; });

    Frames(10);
    Destroy(&doomed.Object());
    Destroy(&owner->Object());
    // 40 frames in all: enough for the half-second tween on the hidden object, but short of the 60
    // the other two needed, so those can only have ended through destruction.
    Frames(30);
    EXPECT_FALSE(gone.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(goneCalls.complete, 0);
    EXPECT_EQ(goneCalls.kill, 0) << "no callbacks: their owner may be gone too";
    EXPECT_EQ(hidden.Position().x, 5.0f);
    EXPECT_FALSE(running.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    Transform& restart = NewTransform("Restart");
    Transform& yoyo = NewTransform("Yoyo");
    Transform& endless = NewTransform("Endless");
    Tween::MoveLocal(restart, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3);
    Tween::MoveLocal(yoyo, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween forever =
        Tween::MoveLocal(endless, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    int completions = 0;
    forever.OnComplete([&completions] { completions++; });

    // 0.75 s is halfway through the second loop. Both tweens stand at 0.5, one on its way up again
    // and one on its way back.
    Frames(45);
    EXPECT_NEAR(restart.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(yoyo.LocalPosition().x, 0.5f, 1e-4f) << "on its way back";
    Frames(15);
    EXPECT_EQ(yoyo.LocalPosition().x, 0.0f) << "an even number of yoyo loops ends at the start";
    // Frame 90 is the end of three loops of half a second.
    Frames(30);
    EXPECT_EQ(restart.LocalPosition().x, 1.0f);

    Frames(600);
    EXPECT_TRUE(forever.IsActive());
    Frames(45); // 12.25 s: a quarter into the 25th loop, which runs forwards
    // Odd loops run towards 1 and even ones back to 0, so being in the 25th decides which end
    // value is expected.
    forever.Complete();
    EXPECT_EQ(endless.LocalPosition().x, 1.0f) << "completes at the end of the loop it is in";
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelaysHoldTheStartAndTheStartValueIsTakenWhenTheTweenBegins) {
    Transform& t = NewTransform();
    Tween::Move(t, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(20);
    t.SetPosition({5, 0, 0}); // moved by someone else while the tween waits
    // Frame 29 is the last one of the half-second delay, so the position set from outside must
    // still be untouched.
    Frames(9);
    EXPECT_EQ(t.Position().x, 5.0f);
    Frames(1);
    EXPECT_NEAR(t.Position().x, 5.0f, 1e-4f) << "starts from where it was put";
    // Halfway from 5 to 10 is 7.5; a start value taken when the tween was made would give 5
    // instead.
    Frames(15);
    EXPECT_NEAR(t.Position().x, 7.5f, 1e-4f);

    // A panel that grows for 0.09 s and then vanishes through a delayed tween of length 0.
    Transform& panel = NewTransform("Panel");
    Tween::Scale(panel, {2, 2, 1}, 0.09f).SetUpdate(TweenClock::Unscaled);
    Tween::Scale(panel, {0, 0, 0}, 0.0f).SetDelay(0.09f).SetUpdate(TweenClock::Unscaled);
    // 0.09 s is 5.4 frames, so on frame 5 the panel is still growing.
    Frames(5);
    EXPECT_GT(panel.LocalScale().x, 1.5f);
    // Both tweens fall due on frame 6. The zero-length one must have the last word, or the panel
    // would be left at its full size.
    Frames(1);
    EXPECT_EQ(panel.LocalScale(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    Transform& t = NewTransform();
    t.SetLocalPosition({1, 1, 0});
    // Taken as an offset, the value leads from (1, 1, 0) to (3, 1, 0).
    Tween::MoveLocal(t, {2, 0, 0}, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(t.LocalPosition(), Vector3(3, 1, 0));

    // Swaps the roles: the given value becomes the start and the current position the end, so y
    // runs from 10 to 1 and is 5.5 halfway.
    Tween::MoveLocal(t, {0, 10, 0}, 0.5f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 10, 0)) << "jumps to the given value at once";
    Frames(15);
    EXPECT_NEAR(t.LocalPosition().y, 5.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(t.LocalPosition(), Vector3(3, 1, 0));
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrWholeTurns) {
    Transform& shortest = NewTransform("Shortest");
    // From 350 to 10 the short way is 20 degrees up through 0: 355 after a quarter and 0 after
    // half. The long way back would be 340.
    shortest.SetEulerAngles({0, 0, 350});
    Tween::Rotate(shortest, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);

    Transform& spinner = NewTransform("Spinner");
    // One whole turn backwards, from a rotation that reads a hair under 360.
    spinner.SetLocalEulerAngles({0, 0, -0.001f});
    // The short way to -360 would be almost no turn at all; this mode keeps the full circle, so a
    // quarter of it reads as 270.
    Tween::RotateLocal(spinner, {0, 0, -360}, 1.0f, RotateMode::FullTurns).SetEase(Ease::Linear);

    Frames(15);
    // Compared through DeltaAngle so that a reading just under 360 counts as close to 0.
    EXPECT_NEAR(Mathf::DeltaAngle(shortest.EulerAngles().z, 355.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(spinner.LocalEulerAngles().z, 270.0f), 0.0f, 1e-2f)
        << "a quarter turn clockwise";
    Frames(15);
    EXPECT_NEAR(Mathf::DeltaAngle(shortest.EulerAngles().z, 0.0f), 0.0f, 1e-2f)
        << "through 0, not back round";
    EXPECT_NEAR(Mathf::DeltaAngle(spinner.LocalEulerAngles().z, 180.0f), 0.0f, 1e-2f);
    Frames(30);
    EXPECT_NEAR(Mathf::DeltaAngle(shortest.EulerAngles().z, 10.0f), 0.0f, 1e-3f);
    // The end is exact, without a trace of the -0.001 degrees it started from.
    EXPECT_EQ(spinner.LocalRotation(), Quaternion::Identity());
}

TEST_F(TweenTest, ValueTweensReachComponentsThroughTheirAccessors) {
    auto* sprite = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 1, 1, 1});
    Tween::Fade(*sprite, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    // Passes on the current alpha, so that only red, green and blue change under the running fade.
    sprite->SetColor({1, 0, 0, sprite->GetColor().a}); // someone else tints it meanwhile
    Frames(15);
    EXPECT_EQ(sprite->GetColor(), Color(1, 0, 0, 0)) << "a fade changes only the alpha";

    Tween::Tint(*sprite, {0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
    // Halfway from (1, 0, 0, 0) to (0, 0, 1, 1); unlike the fade, a tint moves all four channels.
    Frames(15);
    EXPECT_EQ(sprite->GetColor(), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(Tween::KillAll(sprite->Object()), 1) << "the component is the target";

    // A curve in place of a named ease: this one goes out and comes back.
    float value = 0.0f;
    // The curve is 0, 1 and 0 at times 0, 0.5 and 1, so the value reaches 8 after half a second
    // and finishes back at its start, not at the given end.
    Tween::FloatTo([&value] { return value; }, [&value](float v) { value = v; }, 8.0f, 1.0f)
        .SetEase(Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}));
    Frames(30);
    EXPECT_NEAR(value, 8.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(value, 0.0f, 1e-3f);

    auto* gauge = sprite->Object().AddComponent<Gauge>();
    // Takes the accessors as member pointers and the gauge itself as target, which is why killing
    // by the gauge finds it below.
    Tween::FloatOf(*gauge, &Gauge::FillAmount, &Gauge::SetFillAmount, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(gauge->FillAmount(), 0.5f, 1e-4f);
    EXPECT_EQ(Tween::KillAll(*gauge), 1);

    Vector2 size;
    Tween::Vector2To([&size] { return size; }, [&size](Vector2 v) { size = v; }, {4, 2}, 0.25f);
    // 0.25 s is 15 frames. Only the end is checked, so the default ease plays no part.
    Frames(15);
    EXPECT_EQ(size, Vector2(4, 2));
    EXPECT_FALSE(Tween::FloatTo(
                     nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive())
        << "refused, not crashing later";
}

TEST_F(TweenTest, UITweensMoveTheAnchoredPositionAndSize) {
    // Both objects are made with rect transforms, since the anchored position and size tweened
    // here belong to those.
    SceneObject* canvas = SceneObject::Create("Canvas", nullptr, TransformKind::Rect);
    auto* panel =
        SceneObject::Create("Panel", &canvas->GetTransform(), TransformKind::Rect)->GetRectTransform();
    panel->SetAnchoredPosition({0, -1000});
    Tween::MoveAnchored(*panel, {0, 0}, 0.14f).SetEase(Ease::OutBack);
    Tween::SizeDelta(*panel, {200, 50}, 0.14f);
    // Frame 6 is 0.1 s, about 0.71 of the way in time, where OutBack stands near 1.076: some 76
    // units past the target.
    Frames(6);
    EXPECT_GT(panel->AnchoredPosition().y, 0.0f) << "out-back overshoots before it settles";
    // Frame 9 is the first past 0.14 s, which is 8.4 frames.
    Frames(3);
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(panel->SizeDelta(), Vector2(200, 50));
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrStartNewOnes) {
    Transform& t = NewTransform();
    int updates = 0;
    // Declared before the tween is made so that the callback can refer to it; by the time a frame
    // runs the callback, the handle has been assigned.
    Tween self;
    self = Tween::Move(t, {1, 0, 0}, 1.0f).OnUpdate([&] {
        if (++updates == 3) {
            self.Kill();
        }
    });
    // Ten of the tween's 60 frames: updates would reach 10 if the kill on the third did not take
    // hold.
    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());

    // Chaining: each completion starts the next leg.
    int legs = 0;
    // A named std::function, since the lambda has to refer to itself; it must stay alive until the
    // last leg has completed.
    std::function<void()> nextLeg = [&] {
        // The first completion starts a leg to x = 1, the second one to x = 2, and the third
        // starts none.
        if (++legs < 3) {
            Tween::Move(t, {static_cast<float>(legs), 5, 0}, 0.1f).OnComplete(nextLeg);
        }
    };
    Tween::Move(t, {0, 5, 0}, 0.1f).OnComplete(nextLeg);
    // Three legs of six frames need 18, which leaves room to spare for starting each from the
    // completion of the one before.
    Frames(30);
    EXPECT_EQ(legs, 3);
    EXPECT_EQ(t.Position(), Vector3(2, 5, 0));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

} // namespace
