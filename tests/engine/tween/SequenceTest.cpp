// Sequences: where appended, joined and inserted tweens, intervals and
// callbacks fall on the timeline, loops, clocks, and control of the whole.

#include "support/EngineFixture.h"

#include "engine/tween/Tween.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Builds timelines from slides, intervals and callbacks, then steps through them and compares
// positions and callback frames with hand-worked times. Callbacks append their name and the
// current frame number to a shared event list, which the tests compare as a whole. Frames must be
// run through the fixture's own stepping helper, since that keeps the counter in line with the
// engine. At 60 frames a second, 15 frames are a quarter of a second.
class SequenceTest : public testsupport::EngineTest {
protected:
    struct Event {
        std::string name;
        int frame;
        // Equality lets a test compare the whole list at once, so a wrong order, a wrong frame or
        // an extra callback all fail it.
        bool operator==(const Event&) const = default;
    };

    std::function<void()> Note(const char* name) {
        // The frame is read when the callback fires, not when it is made. Only the pointer to the
        // name is kept, so pass string literals.
        return [this, name] { events.push_back({name, frame}); };
    }
    void Step(int count) {
        for (int i = 0; i < count; ++i) {
            // Counting before the frame runs makes a callback fired during the 15th frame record
            // 15.
            ++frame;
            Frames(1);
        }
    }
    static Tween Slide(Transform& t, float x, float duration) {
        // Linear easing makes x proportional to time, so positions translate directly into
        // timeline times.
        return Tween::MoveLocal(t, {x, 0, 0}, duration).SetEase(Ease::Linear);
    }

    std::vector<Event> events;
    int frame = 0;
};

TEST_F(SequenceTest, AppendedJoinedAndIntervalTimesAddUpAndCallbacksFireOnTheirFrame) {
    Transform& t = SceneObject::Create("Mover")->GetTransform();
    Sequence sequence = Sequence::Create();
    // The first slide and the joined scale start at 0, the interval runs from 0.5 to 0.75 s, the
    // callback sits at 0.75, and the second slide runs from there to 1.25 s.
    sequence.Append(Slide(t, 1.0f, 0.5f))
        .Join(Tween::Scale(t, {2, 2, 2}, 0.25f).OnComplete(Note("scaled")))
        .AppendInterval(0.25f)
        .AppendCallback(Note("callback"))
        .Append(Slide(t, 0.0f, 0.5f));
    sequence.OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);

    Step(15);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2)) << "the joined tween ran alongside";
    // Frame 45 is 0.75 s, just where the second slide begins, so x still holds the first slide's
    // end.
    Step(30);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-4f);
    Step(15);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f) << "the last leg starts from where the first left it";
    Step(15);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(events, (std::vector<Event>{{"scaled", 15}, {"callback", 45}, {"done", 75}}));
}

TEST_F(SequenceTest, InsertAndPrependIntervalPlaceTweensAtTimes) {
    Transform& t = SceneObject::Create("Mover")->GetTransform();
    Sequence sequence = Sequence::Create();
    // The slide and its callback are placed at 0.25 s, then the prepended interval moves both to
    // 0.5 s, frame 30, and the end from 0.5 to 0.75 s.
    sequence.Insert(0.25f, Slide(t, 1.0f, 0.25f))
        .InsertCallback(0.25f, Note("inserted"))
        .PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.75f);

    Step(29);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_TRUE(events.empty());
    Step(1);
    EXPECT_NEAR(t.LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(events, (std::vector<Event>{{"inserted", 30}}));
    // Eight frames into a slide of 15, x is about 8/15 = 0.53.
    Step(8);
    EXPECT_GT(t.LocalPosition().x, 0.4f);
    Step(7);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, TheSequencesEaseAndClockApplyToTheWholeTimeline) {
    Transform& t = SceneObject::Create("Mover")->GetTransform();
    Sequence sequence = Sequence::Create();
    sequence.Append(Slide(t, 1.0f, 0.5f)).Append(Slide(t, 2.0f, 0.5f));
    // InQuad turns half of the 1 s timeline into 0.25 s, which is halfway through the first slide.
    // Without it x would be 1 at that moment.
    sequence.SetEase(Ease::InQuad).SetUpdate(TweenClock::Unscaled);
    // With scaled time stopped, movement can only come from the unscaled clock.
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f) << "a quarter of the timeline at half time";
    Step(30);
    EXPECT_EQ(t.LocalPosition().x, 2.0f);
}

TEST_F(SequenceTest, LoopsReplayTheTimelineOrPlayItBackwards) {
    Transform& restart = SceneObject::Create("Restart")->GetTransform();
    Transform& yoyo = SceneObject::Create("Yoyo")->GetTransform();
    Transform& nested = SceneObject::Create("Nested")->GetTransform();

    Sequence again = Sequence::Create();
    again.Append(Slide(restart, 1.0f, 0.5f)).AppendCallback(Note("restart"));
    again.SetLoops(2);
    Sequence back = Sequence::Create();
    back.Append(Slide(yoyo, 1.0f, 0.5f)).AppendCallback(Note("yoyo"));
    back.SetLoops(2, LoopType::Yoyo);
    Sequence inner = Sequence::Create();
    inner.Append(Slide(nested, 1.0f, 0.25f)).Append(Slide(nested, 3.0f, 0.25f));
    Sequence outer = Sequence::Create();
    // The inner sequence lasts 0.5 s, so two loops of the outer one fill 60 frames, like the other
    // two sequences.
    outer.Append(inner).SetLoops(2);

    // 0.75 s is a quarter second into the second loop of all three sequences; the inner one has
    // just finished its first leg again.
    Step(45);
    EXPECT_NEAR(restart.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(yoyo.LocalPosition().x, 0.5f, 1e-4f) << "halfway back";
    EXPECT_NEAR(nested.LocalPosition().x, 1.0f, 1e-4f) << "the inner sequence replays from its start";
    Step(15);
    EXPECT_EQ(restart.LocalPosition().x, 1.0f);
    EXPECT_EQ(yoyo.LocalPosition().x, 0.0f);
    EXPECT_EQ(nested.LocalPosition().x, 3.0f);
    // Callbacks fire going forwards: twice for the restarting loops, once for the yoyo.
    EXPECT_EQ(events, (std::vector<Event>{{"restart", 30}, {"yoyo", 30}, {"restart", 60}}));
}

TEST_F(SequenceTest, KillingByTargetStopsTheSequenceThatMovesIt) {
    Transform& t = SceneObject::Create("Mover")->GetTransform();
    Tween leg = Slide(t, 1.0f, 0.5f);
    Sequence sequence = Sequence::Create();
    sequence.Append(leg).Append(Slide(t, 2.0f, 0.5f));
    sequence.OnComplete(Note("done")).OnKill(Note("killed"));

    Step(15);
    leg.Kill(); // only through its sequence
    EXPECT_TRUE(sequence.IsActive());
    // Both legs move this transform, yet the count is 1, because legs are controlled as the one
    // sequence that holds them.
    EXPECT_EQ(Tween::PauseAll(t), 1);
    Step(15);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    // Kills through the object rather than the transform. The kill callback notes frame 30, as
    // paused frames are counted too, and completion does not fire.
    EXPECT_EQ(Tween::KillAll(t.Object()), 1);
    EXPECT_FALSE(sequence.IsActive());
    Step(60);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(events, (std::vector<Event>{{"killed", 30}}));
}

TEST_F(SequenceTest, ATweenOnADestroyedObjectDropsOutAndTheRestPlaysOn) {
    Transform& doomed = SceneObject::Create("Doomed")->GetTransform();
    Transform& kept = SceneObject::Create("Kept")->GetTransform();
    Sequence sequence = Sequence::Create();
    sequence.Append(Slide(doomed, 1.0f, 0.25f).OnComplete(Note("doomed")))
        .Append(Slide(kept, 1.0f, 0.25f))
        .OnComplete(Note("done"));
    Step(5);
    // The object goes on frame 5, during its slide. Its leg still takes up its 0.25 s, so the
    // second one ends on frame 30 as planned.
    Destroy(&doomed.Object());
    Step(25);
    EXPECT_EQ(kept.LocalPosition().x, 1.0f);
    EXPECT_EQ(events, (std::vector<Event>{{"done", 30}}));
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequenceAndAStartedTimelineTakesNoMore) {
    Transform& t = SceneObject::Create("Mover")->GetTransform();
    Sequence sequence = Sequence::Create();
    // All three callbacks sit at time 0 and fall due on the first frame. Killing from the middle
    // one must hold back the callback right after it as well as the slide.
    sequence.AppendCallback(Note("first"))
        .AppendCallback([&sequence] { sequence.Kill(); })
        .AppendCallback(Note("never"))
        .Append(Slide(t, 1.0f, 0.5f));
    Step(1);
    EXPECT_FALSE(sequence.IsActive());
    Step(30);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_EQ(events, (std::vector<Event>{{"first", 1}}));

    Sequence playing = Sequence::Create();
    playing.Append(Slide(t, 1.0f, 0.5f));
    Step(1);
    // Capturing starts only here, so the one warning counted below comes from the late append.
    testsupport::LogCapture log;
    playing.Append(Slide(t, 5.0f, 10.0f));
    // Had the late slide been accepted, the duration would be 10.5 s.
    EXPECT_FLOAT_EQ(playing.Duration(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
