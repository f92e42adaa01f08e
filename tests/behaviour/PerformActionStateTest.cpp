// When a perform-action node fires its actions and when it lets the entity go.

#include "behaviour/GraphFixture.h"

#include "behaviour/IdleState.h"
#include "behaviour/PerformActionState.h"
#include "behaviour/StartingState.h"

#include "engine/Reflect.h"

using Key = game::NodeTransitionType;
using Mode = game::PerformActionState::EventPerformance;

namespace {

class PerformActionStateTest : public graphtest::GraphTest {};

// The action node is node 1 and the idle node is node 2, so reaching node 2 means the action node
// has let the entity go, by whichever link the case has set.
TEST_F(PerformActionStateTest, ActionsAndExitsFollowTheModeTheLinksAndTheReceiver) {
    struct Case {
        const char* name;
        const char* data; // the node's fields
        bool finishedLink;
        bool durationLink;
        bool receiver;
        // Three actions of 0.2 seconds take 0.6, and each of the two gaps takes its 0.1 delay plus
        // one frame, which makes about 0.83 seconds.
        double leavesAfter; // seconds; 0: still there after 3 s
        // Without end, an action of 0.5 seconds starts about every half second, which gives 6 in
        // the 3 seconds watched.
        int actions;        // fired by then
    };
    const Case cases[] = {
        {"single, leaves when its action ends",
         R"({"_eventPerformanceMode": "Single", "_actionName": "Act", "_actionDuration": 0.5})", true, false, true,
         0.5, 1},
        {"single without its finished link waits out its duration",
         R"({"_eventPerformanceMode": "Single", "_actionName": "Act", "_actionDuration": 0.2,
             "_stateDurationRange": [1, 1]})", false, true, true, 1.0, 1},
        {"three actions, each 0.2 s, 0.1 s apart",
         R"({"_eventPerformanceMode": "FiniteRepeating", "_numberOfActionsToPerform": 3, "_actionName": "Act",
             "_actionDuration": 0.2, "_actionDelayRange": [0.1, 0.1]})", true, false, true, 0.6 + 2 * (0.1 + 1 / 60.0),
         3},
        {"without a receiver nothing counts: only the duration ends it",
         R"({"_eventPerformanceMode": "FiniteRepeating", "_numberOfActionsToPerform": 1, "_actionName": "Act",
             "_actionDuration": 0.1, "_actionDelayRange": [0, 0], "_stateDurationRange": [2, 2]})", true, true, false,
         2.0, 0},
        {"without end",
         R"({"_eventPerformanceMode": "InfiniteRepeating", "_actionName": "Act", "_actionDuration": 0.5,
             "_actionDelayRange": [0, 0]})", true, false, true, 0.0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::EntityBehaviourData& data = NewData();
        auto& start = Add<game::StartingState>(data, "start");
        auto& act = Add<game::PerformActionState>(data, "act");
        auto& done = Add<game::IdleState>(data, "done");
        Link(start, Key::Default, act);
        if (c.finishedLink) {
            Link(act, Key::ActionsFinished, done);
        }
        if (c.durationLink) {
            Link(act, Key::StateDuration, done);
        }
        const engine::DataDocument fields = engine::DataDocument::Parse(c.data, "case");
        engine::ReadContext context;
        // ChangesOnly reads the fields the case names and leaves the others alone, so the GUID and
        // the links set above survive.
        engine::detail::ReadFields(engine::RecordType<game::PerformActionState>(), &act, fields.Root(), context, {},
                                   engine::detail::Presence::ChangesOnly);
        Finish(data);
        game::EntityBehaviour& entity = Spawn(data);
        if (!c.receiver) {
            // Cleared only after Spawn, which always sets it. The recorder itself stays on the
            // object, so its count can still be read and must be 0.
            entity.EntityActionReceiver = nullptr;
        }
        Frames(2); // the start node, then the action node's first update
        double seconds = 0.0;
        // The limit of 3 seconds ends the case without end, and also stops a node that wrongly
        // never leaves.
        while (entity.CurrentBehaviourState() != entity.StateMachine().Nodes[2].get() && seconds < 3.0) {
            Frames(1);
            seconds += 1.0 / 60.0;
        }
        if (c.leavesAfter > 0.0) {
            // Time is counted in whole frames, so one and a half frames of difference are allowed.
            EXPECT_NEAR(seconds, c.leavesAfter, 1.5 / 60.0);
        } else {
            EXPECT_GE(seconds, 3.0);
        }
        EXPECT_EQ(Recorder(entity).acts, c.actions);
    }
}

} // namespace
