// Resumable routines: when they step, how they wait, and when they stop.

#include "support/EngineFixture.h"

#include "engine/Reflect.h"

using namespace engine;

namespace {

// Offers coroutines that record their progress in steps, so a test can read how far each one came
// after a given number of frames. StartRoutine runs a routine up to its first wait, and the
// fixture's Frames then advances the engine, which resumes it when the wait is over. Runner has a
// Frames of its own: runner->Frames(2) creates a routine, while a bare Frames(2) in a test runs
// two engine frames. Routines that stop themselves go through handle, which the test fills in from
// StartRoutine's result.
class Runner : public Component {
    ENGINE_TYPE(Runner, Component)
public:
    std::vector<std::string> steps;
    bool flag = false;
    RoutineHandle handle;

    Routine Scaled(float seconds) {
        steps.push_back("start");
        co_await Wait::Seconds(seconds);
        steps.push_back("scaled");
    }
    Routine Real(float seconds) {
        steps.push_back("start");
        co_await Wait::RealSeconds(seconds);
        steps.push_back("real");
    }
    // Waits once per count, so "end" comes in the count-th frame after the start: Frames(2) gives
    // frame0 at once, frame1 in the next frame and "end" in the one after.
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back("frame" + std::to_string(i));
            co_await Wait::NextFrame();
        }
        steps.push_back("end");
    }
    Routine UntilFlag() {
        co_await Wait::Until([this] { return flag; });
        steps.push_back("flag");
    }
    Routine StopsItself() {
        // The first step runs inside StartRoutine, before the test has stored the handle. Waiting
        // a frame makes sure the handle is set when StopRoutine uses it.
        co_await Wait::NextFrame();
        steps.push_back("before");
        StopRoutine(handle);
        // StopRoutine was called from within the running routine, which must not be resumed from
        // this wait.
        co_await Wait::NextFrame();
        steps.push_back("never");
    }
    Routine StoppedByItsCondition() {
        // Stops the routine while its condition is being evaluated, so the engine has to cope with
        // the routine ending in the middle of its own test. Returning false means that only the
        // stop can end the wait.
        co_await Wait::Until([this] {
            StopRoutine(handle);
            return false;
        });
        steps.push_back("never");
    }
    Routine Throws() {
        // Puts the throw in a later frame, so it comes out of the engine's stepping and not out of
        // StartRoutine.
        co_await Wait::NextFrame();
        throw std::runtime_error("routine failed");
    }
};
void Runner::Describe(TypeBuilder<Runner>&) {}
ENGINE_DEFINE_TYPE(Runner)

class RoutineTest : public testsupport::EngineTest {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        runner = SceneObject::Create("Runner")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallThenOncePerFrame) {
    runner->StartRoutine(runner->Frames(2));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame0"}));
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame0", "frame1"}));
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "end");
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsRun) {
    Runner* other = SceneObject::Create("Other")->AddComponent<Runner>();
    runner->StartRoutine(runner->Scaled(0.5f));
    other->StartRoutine(other->Real(0.5f));
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"start"}));
    EXPECT_EQ(other->steps, (std::vector<std::string>{"start", "real"}));
    Time::SetTimeScale(1.0f);
    // After 29 frames about 0.483 s have passed, just short of the wait; the next frame completes
    // it.
    Frames(29);
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "scaled") << "0.5 s is 30 frames of 1/60 s";
}

TEST_F(RoutineTest, ZeroSecondWaitLastsOneFrame) {
    runner->StartRoutine(runner->Scaled(0.0f));
    EXPECT_EQ(runner->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "scaled");
}

TEST_F(RoutineTest, ConditionIsTestedEveryFrame) {
    runner->StartRoutine(runner->UntilFlag());
    Frames(3);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, StopsByHandleOnDeactivationAndOnDestruction) {
    RoutineHandle byHandle = runner->StartRoutine(runner->Frames(10));
    runner->StopRoutine(byHandle);
    // A handle converts to false once its routine has been stopped.
    EXPECT_FALSE(byHandle);
    Frames(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame0"}));

    runner->steps.clear();
    runner->StartRoutine(runner->Frames(10));
    // Switching off and on again with no frame between must still end the routine, so frame1 never
    // appears.
    runner->Object().SetActive(false);
    runner->Object().SetActive(true);
    Frames(2);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"frame0"})) << "deactivation stops routines for good";

    Runner* doomed = SceneObject::Create("Doomed")->AddComponent<Runner>();
    doomed->StartRoutine(doomed->Frames(10));
    // The routine is still waiting when its owner is destroyed, and the following frames would
    // resume it if it were still listed.
    Destroy(&doomed->Object());
    Frames(3);
    // Reaching here without a sanitizer report is the point: the frame is gone.
    SUCCEED();
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutinesRunning) {
    runner->StartRoutine(runner->Frames(2));
    runner->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(runner->steps.back(), "end");
}

TEST_F(RoutineTest, RoutineCanStopItselfAndExceptionsEndOnlyTheRoutine) {
    runner->handle = runner->StartRoutine(runner->StopsItself());
    Frames(3);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"before"}));

    testsupport::LogCapture log;
    runner->StartRoutine(runner->Throws());
    // Started after the failing routine on the same component, this one must still reach "end" in
    // its third frame.
    runner->StartRoutine(runner->Frames(3));
    Frames(4);
    EXPECT_TRUE(log.Contains("routine failed"));
    EXPECT_EQ(runner->steps.back(), "end");
}

TEST_F(RoutineTest, AConditionMayStopItsOwnRoutine) {
    runner->handle = runner->StartRoutine(runner->StoppedByItsCondition());
    Frames(3);
    EXPECT_TRUE(runner->steps.empty());
    // The false handle shows that the routine is over, not merely waiting on a condition that
    // stays false.
    EXPECT_FALSE(runner->handle);
}

TEST_F(RoutineTest, AnEndedRoutineLeavesItsFrameToTheNext) {
    // Sounds and counters start routines all through a game: once as many
    // have run side by side as ever will, starting more takes nothing new.
    for (int i = 0; i < 2; ++i) {
        runner->StartRoutine(runner->Frames(2));
        runner->StartRoutine(runner->Scaled(0.05f));
        // Four frames let both routines finish: the first ends in frame two, and 0.05 s takes
        // three frames. Neither is still running when the next round starts.
        Frames(4);
    }
    // Taken after the warm-up rounds. The 100 routines started below must not raise it, which
    // shows that they reuse the frames of ended ones.
    const std::size_t made = RoutineFrames::Made();
    for (int i = 0; i < 50; ++i) {
        runner->StartRoutine(runner->Frames(2));
        runner->StartRoutine(runner->Scaled(0.05f));
        Frames(4);
    }
    EXPECT_EQ(RoutineFrames::Made(), made);
    EXPECT_GE(RoutineFrames::Kept(), 2u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    testsupport::LogCapture log;
    runner->Object().SetActive(false);
    const RoutineHandle handle = runner->StartRoutine(runner->Frames(1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(runner->steps.empty());
    // The refusal is reported once, and the empty steps show that not even the first step ran.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
