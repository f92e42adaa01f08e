// Animation events: once per pass through a clip, at their time, whatever the
// frame length; an event that takes its own object away ends the pass.

#include "EventLog.h"
#include "support/EngineFixture.h"

#include "engine/animation/Animation.h"

using namespace engine;
using animtest::EventLog;

namespace {

// Puts the log on the animator's own object, where the clip events reach its operations, and
// starts the Ticker controller in its default state.
class AnimatorEventTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* object = SceneObject::Create("Ticker");
        log = object->AddComponent<EventLog>();
        animator = object->AddComponent<Animator>();
        animator->SetController(Assets::Load<AnimatorController>("animation/Ticker.json"));
    }

    EventLog* log = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorEventTest, LoopingClipFiresEachEventOncePerPassAtItsTime) {
    struct Checkpoint {
        int frame; // 60 frames a second, so frame 30 reaches 0.5 s
        int starts;
        int halves;
    };
    // The clip lasts one second, so frame 60 ends the first pass and fires the second "start", and
    // frame 120 fires the third.
    const Checkpoint checkpoints[] = {{1, 1, 0},  {29, 1, 0}, {30, 1, 1}, {59, 1, 1},
                                      {60, 2, 1}, {90, 2, 2}, {120, 3, 2}};
    int done = 0;
    for (const Checkpoint& c : checkpoints) {
        // Checkpoints count from the start of the test but Frames takes a number to run, so the
        // difference is run: 1, then 28, then 1.
        Frames(c.frame - done);
        done = c.frame;
        EXPECT_EQ(log->Count("start"), c.starts) << "after frame " << c.frame;
        EXPECT_EQ(log->Count("half"), c.halves) << "after frame " << c.frame;
    }
}

TEST_F(AnimatorEventTest, LongFrameWrappingSeveralLoopsFiresEveryPassInOrder) {
    animator->SetSpeed(25.0f); // a 0.1 s frame plays 2.5 passes
    Frames(1, 0.1);
    // Passes 0 to 2.5 hold starts at 0, 1 and 2 and halves at 0.5, 1.5 and 2.5; the half lying
    // exactly on the frame's end belongs to this frame.
    EXPECT_EQ(log->marks, (std::vector<std::string>{"start", "half", "start", "half", "start", "half"}));
    Frames(1, 0.1); // 2.5 → 5.0: passes 3, 4 and the start of 5
    EXPECT_EQ(log->Count("start"), 6);
    EXPECT_EQ(log->Count("half"), 5);
}

TEST_F(AnimatorEventTest, ClipThatDoesNotLoopFiresItsEndOnceAlsoWhenAFrameJumpsPastIt) {
    animator->Play("Once");
    Frames(59);
    EXPECT_EQ(log->marks, std::vector<std::string>{"quarter"});
    Frames(1);
    EXPECT_EQ(log->marks, (std::vector<std::string>{"quarter", "end"})) << "the last frame reaches the end";
    Frames(60);
    EXPECT_EQ(log->Count("end"), 1);

    log->marks.clear();
    // The explicit time 0 restarts the state; without it, Play on the current state would carry on
    // from the end.
    animator->Play("Once", 0.0f);
    // 30 times 0.1 s is 3 s of clip time in one frame, well past the end.
    animator->SetSpeed(30.0f);
    Frames(1, 0.1);
    EXPECT_EQ(log->marks, (std::vector<std::string>{"quarter", "end"}));
    Frames(3, 0.1);
    EXPECT_EQ(log->marks.size(), 2u);
}

TEST_F(AnimatorEventTest, EventThatDeactivatesItsObjectEndsThePassAndReactivationStartsOver) {
    animator->Play("Vanish");
    animator->SetSpeed(5.0f);
    Frames(1, 0.1); // 0 → 0.5 covers the vanish at 0.2 and the marks at 0.2 and 0.3
    EXPECT_FALSE(animator->Object().ActiveSelf());
    EXPECT_TRUE(log->marks.empty());
    Frames(5);
    EXPECT_TRUE(log->marks.empty());

    animator->Object().SetActive(true);
    // The object comes back in the default state, not in Vanish, where it was switched off.
    EXPECT_TRUE(animator->CurrentStateInfo().IsName("Tick"));
    Frames(1);
    EXPECT_EQ(log->marks, std::vector<std::string>{"start"});
}

TEST_F(AnimatorEventTest, EventThatDestroysItsObjectFiresNothingAfterIt) {
    std::vector<std::string> journal;
    // The log dies with its object, so marks could not be read afterwards. The journal belongs to
    // the test and stays readable.
    log->journal = &journal;
    animator->Play("Explode");
    animator->SetSpeed(5.0f);
    Frames(1, 0.1);
    EXPECT_TRUE(journal.empty());
    // From here on log and animator point to destroyed components and must not be used.
    EXPECT_EQ(FindObject("Ticker"), nullptr);
    Frames(3);
}

TEST_F(AnimatorEventTest, UnscaledAnimatorPlaysWhileTimeStands) {
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(log->Count("half"), 0);
    animator->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // 30 frames of real time make 0.5 s, just enough to reach the "half" event.
    Frames(30);
    EXPECT_EQ(log->Count("half"), 1);
}

} // namespace
