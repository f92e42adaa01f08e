// The game state machine: the transitions, the phases of each state, the waits
// between entering and running, and pausing during transitions.

#include "support/DataFolderTest.h"

#include "flow/GameController.h"
#include "flow/WorldController.h"
#include "save/SaveGameController.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using game::StateConfiguration;
using game::WorldController;
using State = WorldController::GameStateType;
using Phase = StateConfiguration::StatePhaseType;

namespace {

// Operations as values for the tables below.
std::function<void(WorldController&)> Call(void (WorldController::*operation)()) {
    // The member pointer is copied into the lambda, so the result can be stored in a table and
    // called later on any controller.
    return [operation](WorldController& world) { std::invoke(operation, world); };
}

// Writes the enter, run and exit events of all three states into one list, so a test can compare
// the exact order of phases with what it expects. Start() and Reach() bring the machine to a
// settled state and empty the list, leaving just the events of the step under test.
class WorldControllerTest : public testsupport::DataFolderTest {
protected:
    WorldController* world = nullptr;
    std::vector<std::string> phases;

    void SetUp() override {
        DataFolderTest::SetUp();
        SceneManager::LoadSceneNow("FlowWorld");
        world = WorldController::Instance();
        ASSERT_NE(world, nullptr);
        // The listeners go on after the scene is loaded but before any frame runs, so the
        // machine's very first transition is recorded too.
        Record(world->GameNotPlayingConfiguration(), "NotPlaying");
        Record(world->GamePlayingConfiguration(), "Playing");
        Record(world->GameOverConfiguration(), "Over");
    }

    void Record(StateConfiguration& configuration, const std::string& name) {
        // The name is captured by value: the parameter refers to a temporary string that is gone
        // when the call returns.
        configuration.StateEnterEvent().AddListener([this, name] { phases.push_back("enter " + name); });
        configuration.StateRunningEvent().AddListener([this, name] { phases.push_back("run " + name); });
        configuration.StateExitEvent().AddListener([this, name] { phases.push_back("exit " + name); });
    }

    // Lets the first frame enter the not-playing state, then forgets its phases.
    void Start() {
        Frames(1);
        phases.clear();
    }

    // Drives the machine into `state` with its transition finished.
    void Reach(State state) {
        // Each state ends its wait differently. Not playing runs within the call, playing needs
        // the frame below, and game over needs AnimationFinished() and then that frame. If the
        // machine is already in game over with its wait open, GameOver() changes nothing and
        // AnimationFinished() still closes the wait.
        switch (state) {
        case State::GameNotPlaying:
            world->ClearGame();
            break;
        case State::GamePlaying:
            world->StartGame();
            break;
        case State::GameOver:
            world->GameOver();
            world->AnimationFinished();
            break;
        }
        Frames(1);
        // Drops the events of getting here, so the caller sees just its own.
        phases.clear();
    }
};

TEST_F(WorldControllerTest, TheFirstFrameLeavesTheStoredStateAndEntersNotPlaying) {
    EXPECT_TRUE(phases.empty());
    Frames(1);
    // The machine exits the stored state although no enter was recorded for it, then enters the
    // same state afresh. All three phases fit in one frame because this state has no wait.
    EXPECT_EQ(phases, (std::vector<std::string>{"exit NotPlaying", "enter NotPlaying", "run NotPlaying"}));
    EXPECT_EQ(world->CurrentGameState(), State::GameNotPlaying);
    EXPECT_EQ(world->GameNotPlayingConfiguration().CurrentStatePhase(), Phase::Running);
    EXPECT_TRUE(world->PauseEnabled());
}

TEST_F(WorldControllerTest, TransitionTable) {
    struct Case {
        State from;
        std::function<void(WorldController&)> call;
        State to;
        std::vector<std::string> phases; // within the call
    };
    // The cases share one controller, and each starts from where the last one ended. In this order
    // game over is reached from playing or from game over itself, not from the not-playing state,
    // so keep that in mind when adding or moving rows.
    const std::vector<Case> cases = {
        {State::GameNotPlaying,
         Call(&WorldController::StartGame),
         State::GamePlaying,
         {"exit NotPlaying", "enter Playing"}},
        {State::GamePlaying, Call(&WorldController::StartGame), State::GamePlaying, {}},
        {State::GamePlaying,
         Call(&WorldController::GameOver),
         State::GameOver,
         {"exit Playing", "enter Over"}},
        {State::GameOver, Call(&WorldController::GameOver), State::GameOver, {}},
        {State::GameOver,
         Call(&WorldController::StartGame),
         State::GamePlaying,
         {"exit Over", "enter Playing"}},
        {State::GameOver,
         Call(&WorldController::ClearGame),
         State::GameNotPlaying,
         {"exit Over", "enter NotPlaying", "run NotPlaying"}},
        // Clearing while not playing leaves the state and enters it again.
        {State::GameNotPlaying,
         Call(&WorldController::ClearGame),
         State::GameNotPlaying,
         {"exit NotPlaying", "enter NotPlaying", "run NotPlaying"}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << static_cast<int>(c.from) << " to " << static_cast<int>(c.to));
        Reach(c.from);
        c.call(*world);
        EXPECT_EQ(world->CurrentGameState(), c.to);
        // No frame runs between the call and this check. That is why entering playing or game over
        // shows no run phase here, while not playing does.
        EXPECT_EQ(phases, c.phases);
        // A call that changes nothing leaves the previous state alone too. Calling StartGame()
        // while playing still has not playing as the previous state, so it would not match the
        // case's starting state.
        if (!c.phases.empty()) {
            EXPECT_EQ(world->PreviousGameState(), c.from);
        }
    }
}

TEST_F(WorldControllerTest, EachWaitReachesTheRunningPhaseWhenItShould) {
    Start();
    // None: within the call.
    world->ClearGame();
    EXPECT_EQ(world->GameNotPlayingConfiguration().CurrentStatePhase(), Phase::Running);

    // TimedAnimation of 0 seconds: one frame after the enter phase.
    world->StartGame();
    EXPECT_EQ(world->GamePlayingConfiguration().CurrentStatePhase(), Phase::Start);
    // Pausing stays off from the enter phase until the running phase.
    EXPECT_FALSE(world->PauseEnabled());
    Frames(1);
    EXPECT_EQ(world->GamePlayingConfiguration().CurrentStatePhase(), Phase::Running);
    EXPECT_TRUE(world->PauseEnabled());
    // The state that was left stays in its End phase while another one runs.
    EXPECT_EQ(world->GameNotPlayingConfiguration().CurrentStatePhase(), Phase::End);

    // WaitForCall: in the Start phase, unpausable, until AnimationFinished.
    world->GameOver();
    // Two seconds pass without the wait ending by itself.
    Frames(120);
    EXPECT_EQ(world->GameOverConfiguration().CurrentStatePhase(), Phase::Start);
    EXPECT_FALSE(world->PauseEnabled());
    world->AnimationFinished();
    // The call alone does not finish the transition; the machine moves on in the next frame.
    EXPECT_FALSE(world->PauseEnabled());
    Frames(1);
    EXPECT_EQ(world->GameOverConfiguration().CurrentStatePhase(), Phase::Running);
    EXPECT_TRUE(world->PauseEnabled());
}

TEST_F(WorldControllerTest, AnEnterEventThatCallsAnimationFinishedEndsTheWaitAtOnce) {
    Start();
    // Here the call arrives while the enter event is still being raised, before the machine has
    // started to wait.
    world->GameOverConfiguration().StateEnterEvent().AddListener([this] { world->AnimationFinished(); });
    world->StartGame();
    Frames(1);
    phases.clear();
    world->GameOver();
    // Checked with no frame after GameOver(), so the running phase was reached inside that call,
    // unlike a call made later, which takes one more frame.
    EXPECT_EQ(phases, (std::vector<std::string>{"exit Playing", "enter Over", "run Over"}));
    EXPECT_TRUE(world->PauseEnabled());
}

TEST_F(WorldControllerTest, AnInterruptedTransitionNeverRunsItsRunningPhase) {
    Start();
    world->StartGame();
    world->GameOver();  // in the same frame: Playing's zero-second wait never ends
    world->ClearGame(); // during Over's wait for a call
    // This arrives after game over has been left, and must not bring its running phase back.
    world->AnimationFinished();
    // Gives any wait left over from the dropped transitions time to fire and show up in the list.
    Frames(10);
    EXPECT_EQ(phases,
              (std::vector<std::string>{"exit NotPlaying", "enter Playing", "exit Playing", "enter Over",
                                        "exit Over", "enter NotPlaying", "run NotPlaying"}));
    EXPECT_EQ(world->GamePlayingConfiguration().CurrentStatePhase(), Phase::End);
    EXPECT_EQ(world->GameOverConfiguration().CurrentStatePhase(), Phase::End);
    EXPECT_TRUE(world->PauseEnabled());
}

TEST_F(WorldControllerTest, AStateChangeInsideAnEnterEventSupersedesTheTransitionAtOnce) {
    Start();
    // Limits the listener to one state change, so entering game over again would not clear the
    // game a second time.
    bool once = true;
    world->GameOverConfiguration().StateEnterEvent().AddListener([&] {
        if (once) {
            once = false;
            // Ending the wait first makes game over ready to run, yet the state change on the next
            // line must still win: the expected list has no "run Over".
            world->AnimationFinished();
            world->ClearGame();
        }
    });
    world->StartGame();
    Frames(1);
    phases.clear();
    world->GameOver();
    // A few extra frames would reveal a late step of the transition that was replaced.
    Frames(3);
    EXPECT_EQ(phases, (std::vector<std::string>{"exit Playing", "enter Over", "exit Over", "enter NotPlaying",
                                                "run NotPlaying"}));
    EXPECT_EQ(world->CurrentGameState(), State::GameNotPlaying);
}

// The folders above flow answer through WorldController::Links(); here each
// answer only writes down that it was asked, beside the phase events.
class WorldControllerOrderTest : public WorldControllerTest {
protected:
    // The link handlers below capture nothing, so they reach the running test's list through this
    // static pointer. It is set in SetUp() and must be valid whenever a handler runs.
    static inline std::vector<std::string>* calls = nullptr;
    game::WorldLinks saved;

    void SetUp() override {
        WorldControllerTest::SetUp();
        // The links are shared by the whole process, so a copy is kept from before the handlers
        // are connected and put back in TearDown().
        saved = WorldController::Links();
        // Links and phase events go into the same list, which is what makes their relative order
        // visible.
        calls = &phases;
        game::WorldLinks& links = WorldController::Links();
        links.SetupPlayerBody.Connect([] { calls->push_back("player body"); });
        links.SetupStartingLight.Connect([] { calls->push_back("starting light"); });
        links.ResetPlayer.Connect([] { calls->push_back("reset player"); });
        links.PlayGameOverSoundEffect.Connect([] { calls->push_back("game over sound"); });
        // The spawner comes last: it reads a score that is already 0.
        links.SetManualScore.Connect([] {
            // Reads the score at the moment of the call, so the entry shows whether it had already
            // been reset.
            const int score = game::SaveGameController::Instance()->SaveGameData().Score;
            calls->push_back("manual score " + std::to_string(score));
        });
        links.SetPause.Connect([](bool enabled) { calls->push_back(enabled ? "pause on" : "pause off"); });
    }
    void TearDown() override {
        // The original links return before the pointer is cleared; the other way round, a handler
        // could run with a null list.
        WorldController::Links() = saved;
        calls = nullptr;
        WorldControllerTest::TearDown();
    }
};

TEST_F(WorldControllerOrderTest, StateChangesCallTheArenaAndThePauseScreenInTheGamesOrder) {
    Start();
    // Any value but 0 would do: "manual score 0" below then proves the reset came before the
    // spawner was told.
    game::SaveGameController::Instance()->SaveGameData().Score = 42;
    world->StartGame();
    Frames(2);
    // The player body is set up before the old state exits, and again on the way into a new game.
    // Pausing goes off just before the enter phase and on just before the running phase, so the
    // pause screen is shut out for the whole wait.
    EXPECT_EQ(phases, (std::vector<std::string>{"player body", "exit NotPlaying", "starting light",
                                                "player body", "reset player", "manual score 0", "pause off",
                                                "enter Playing", "pause on", "run Playing"}));
    phases.clear();
    world->GameOver();
    world->AnimationFinished();
    Frames(1);
    EXPECT_EQ(phases, (std::vector<std::string>{"player body", "exit Playing", "game over sound", "pause off",
                                                "enter Over", "pause on", "run Over"}));
    phases.clear();
    world->ClearGame();
    // Without a wait, pausing still goes off and on again around the enter phase, all within the
    // one call.
    EXPECT_EQ(phases, (std::vector<std::string>{"player body", "exit Over", "pause off", "enter NotPlaying",
                                                "pause on", "run NotPlaying"}));
}

TEST_F(WorldControllerTest, ANewGameStartsFromScoreAndPlayTimeZero) {
    Start();
    game::SaveGameController::Instance()->SaveGameData().Score = 42;
    game::GameController::Instance()->SetGamePlayTime(12.5f);
    world->StartGame();
    // Checked before any frame runs, since the play time starts counting again once the game is
    // on.
    EXPECT_EQ(game::SaveGameController::Instance()->SaveGameData().Score, 0);
    EXPECT_EQ(game::GameController::Instance()->GamePlayTime(), 0.0f);
}

TEST_F(WorldControllerTest, CreationMakesThePoolContainerAndASecondControllerDestroysItself) {
    RectTransform* container = world->PoolWorldUIContainerRectTransform();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Object().Name(), "Pool World UI Container");
    EXPECT_EQ(container->Parent(), world->WorldCanvasRectTransform());
    // The container is the last child of the world canvas.
    EXPECT_EQ(container->SiblingIndex(), container->Parent()->ChildCount() - 1);
    EXPECT_EQ(container->SizeDelta(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(world->WorldCanvas(), world->WorldCanvasRectTransform()->Object().GetComponent<ui::Canvas>());
    EXPECT_NE(world->WorldCanvas(), nullptr);

    SceneObject::Create("Second World")->AddComponent<WorldController>();
    // The second controller and its object are gone after one frame, and the first is still the
    // instance.
    Frames(1);
    EXPECT_EQ(WorldController::Instance(), world);
    EXPECT_EQ(FindObject("Second World"), nullptr);
}

TEST_F(WorldControllerTest, TheBladeWarningSignShowsWithTheGameScreen) {
    SceneObject* sign = FindObjectByPath("Blade Warning Sign");
    ASSERT_NE(sign, nullptr);
    Frames(1);
    // No screen can be on top of the game yet, so the game screen counts as active.
    EXPECT_TRUE(sign->ActiveSelf());
}

} // namespace
