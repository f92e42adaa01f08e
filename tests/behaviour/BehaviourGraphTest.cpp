// The graph: each entity's own copy, one step per update, the restart of a
// pooled entity, and the commands outside code sends in.

#include "behaviour/GraphFixture.h"

#include "behaviour/BehaviourGraphChecks.h"
#include "behaviour/EntityBehaviourStateMachine.h"
#include "behaviour/IdleState.h"
#include "behaviour/InterruptState.h"
#include "behaviour/PerformActionState.h"
#include "behaviour/StartingState.h"
#include "behaviour/WaitForChoiceState.h"
#include "behaviour/WaitForCommandState.h"

#include <algorithm>

using game::NodeTransitionType;
using Key = game::NodeTransitionType;

namespace {

// A node that logs its start, update and stop, and leaves by StateDuration
// when told to.
struct Probe final : game::NodeKind<Probe> {
    // The fixture's Link fills slots that already exist and adds none, so a probe can be linked
    // onward by this key alone.
    static constexpr std::array<NodeTransitionType, 1> kKeys{NodeTransitionType::StateDuration};
    Probe() : NodeKind(kKeys) {}
    const char* KindName() const override { return "Probe"; }
    std::span<const NodeTransitionType> LinkKeys() const override { return kKeys; }
    // The log is used without a null check, so a test has to set it before an entity runs the
    // node.
    void OnStart(game::EntityBehaviour&) override { log->push_back(GUID + " start"); }
    void OnStop(game::EntityBehaviour&) override { log->push_back(GUID + " stop"); }
    // Returning this keeps the node current, while returning the link hands over to the node
    // behind it. The count goes up before leave is looked at, so the update that leaves is counted
    // too.
    game::StateNode* OnUpdate(game::EntityBehaviour&) override {
        log->push_back(GUID + " update");
        ++updates;
        return leave ? Link(NodeTransitionType::StateDuration) : this;
    }
    // An entity runs a copy of the designed node, and the copy takes this pointer along, so what
    // the copy does shows up in the test's own vector.
    std::vector<std::string>* log = nullptr;
    bool leave = false;
    // Counted in the entity's copy. The designed node stays at 0, which is the value a restart
    // brings back.
    int updates = 0;
};

class BehaviourGraphTest : public graphtest::GraphTest {};

// Nodes are checked by index, so the order of the Add calls matters: 0 is the first start, 1 idle,
// 2 the last start and 3 wait.
TEST_F(BehaviourGraphTest, EachEntityRunsItsOwnCopyLinkedOnlyInsideIt) {
    game::EntityBehaviourData& data = NewData();
    auto& first = Add<game::StartingState>(data, "first start");
    auto& idle = Add<game::IdleState>(data, "idle");
    auto& last = Add<game::StartingState>(data, "last start");
    auto& wait = Add<game::WaitForCommandState>(data, "wait");
    Link(first, Key::Default, idle);
    Link(last, Key::Default, wait);
    Link(wait, Key::CommandReceived, idle);
    Finish(data);
    // A link into a node the graph does not hold.
    game::IdleState stranger;
    stranger.GUID = "idle";
    // The stranger has the same GUID as idle but is another object, so the copy has to tell them
    // apart by the node itself. The link is set after Finish because Finish links by GUID.
    idle.SetLink(Key::StateDuration, &stranger);

    game::EntityBehaviour& a = Spawn(data);
    game::EntityBehaviour& b = Spawn(data);
    const auto& source = data.EntityBehaviourStateMachine();
    for (const game::EntityBehaviour* entity : {&a, &b}) {
        const auto& copy = entity->StateMachine();
        ASSERT_EQ(copy.Nodes.size(), 4u);
        EXPECT_EQ(copy.RootNode, copy.Nodes[2].get()) << "the last starting node is the root";
        EXPECT_EQ(copy.Nodes[3]->Link(Key::CommandReceived), copy.Nodes[1].get());
        EXPECT_EQ(copy.Nodes[1]->Link(Key::StateDuration), nullptr) << "a link out of the graph";
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NE(copy.Nodes[i].get(), source.Nodes[i].get());
        }
    }
    // Two entities of one asset must not share nodes either, or the progress of one would show in
    // the other.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(a.StateMachine().Nodes[i].get(), b.StateMachine().Nodes[i].get());
    }
    // One frame goes to the starting node and one to the wait node, which is then current and can
    // take a command.
    Frames(2);
    EXPECT_EQ(a.CurrentBehaviourState(), a.StateMachine().Nodes[3].get());
    // Sent to the graph of a alone: one frame takes a from node 3 to node 1, while b stays at node
    // 3.
    a.StateMachine().SendCommandToNodes("");
    Frames(1);
    EXPECT_EQ(a.CurrentBehaviourState(), a.StateMachine().Nodes[1].get());
    EXPECT_EQ(b.CurrentBehaviourState(), b.StateMachine().Nodes[3].get()) << "b heard nothing";
}

// The handover costs a frame: the leaving node updates and stops in one frame, and its successor
// starts and first updates in the next.
TEST_F(BehaviourGraphTest, ANodeIsStoppedInOneUpdateAndTheNextStartedInTheFollowing) {
    std::vector<std::string> log;
    game::EntityBehaviourData& data = NewData();
    auto& start = Add<game::StartingState>(data, "start");
    auto& one = Add<Probe>(data, "one");
    auto& two = Add<Probe>(data, "two");
    Link(start, Key::Default, one);
    Link(one, Key::StateDuration, two);
    // Both probes write to one vector, so the order of events across the two nodes is checked and
    // not just the order within each.
    one.log = two.log = &log;
    one.leave = true;
    Finish(data);
    game::EntityBehaviour& entity = Spawn(data);
    // Each inner list is what one frame must log. The second probe never gets leave set, so from
    // its second frame on it just updates.
    const std::vector<std::vector<std::string>> expected{
        {},                                  // the start node passes on
        {"one start", "one update", "one stop"},
        {"two start", "two update"},
        {"two update"},
    };
    for (const auto& step : expected) {
        // Cleared before each frame, so that a step is compared with its own events and not with
        // those of earlier frames.
        log.clear();
        Frames(1);
        EXPECT_EQ(log, step);
    }
    EXPECT_EQ(entity.CurrentBehaviourState(), entity.StateMachine().Nodes[2].get());
}

TEST_F(BehaviourGraphTest, APooledEntityThatComesBackStartsOverAtTheRootWithNoTarget) {
    std::vector<std::string> log;
    game::EntityBehaviourData& data = NewData();
    auto& start = Add<game::StartingState>(data, "start");
    auto& one = Add<Probe>(data, "one");
    Link(start, Key::Default, one);
    one.log = &log;
    Finish(data);
    game::EntityBehaviour& entity = Spawn(data);
    // Gives the entity a target position other than its own, so that the restart below has
    // something to forget.
    entity.Setup(game::EditorEntityType::BoltCoin, engine::Vector3(3.0f, 0.0f, 0.0f));
    Frames(5);
    // Points into the entity's own copy. The pointer is used again after the restart, which resets
    // this same node in place and does not build a new one.
    auto* running = static_cast<Probe*>(entity.StateMachine().Nodes[1].get());
    ASSERT_TRUE(running->Started);
    // Of the five frames the first goes to the starting node, which leaves four updates.
    ASSERT_EQ(running->updates, 4);

    entity.Object().SetActive(false);
    // Moved while switched off, as a pool would place it. On its return the target position must
    // be this new place, (1, 1, 0), and no longer the (3, 0, 0) from Setup.
    entity.GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    entity.Object().SetActive(true);
    // Checked before any frame has run: switching the object on is what resets the graph.
    EXPECT_FALSE(running->Started);
    EXPECT_EQ(running->updates, 0) << "its fields are as designed again";
    EXPECT_EQ(entity.StateMachine().CurrentNode, entity.StateMachine().Nodes[0].get());
    EXPECT_EQ(entity.TargetPosition, engine::Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(entity.LiveTarget(), nullptr);
    log.clear();
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"one start", "one update"}));
}

// The nodes by index are 0 start, 1 choose, 2 left, 3 right and 4 interrupt. Nothing links to the
// interrupt node, so it can be reached only by a call from outside.
TEST_F(BehaviourGraphTest, CommandsReachOnlyTheNodeThatIsCurrentAndInterruptsSkipTheEndAction) {
    game::EntityBehaviourData& data = NewData();
    auto& start = Add<game::StartingState>(data, "start");
    auto& choose = Add<game::WaitForChoiceState>(data, "choose");
    auto& left = Add<game::IdleState>(data, "left");
    auto& right = Add<game::IdleState>(data, "right");
    auto& interrupt = Add<game::InterruptState>(data, "interrupt");
    choose.ID = "Way";
    interrupt.ID = "Hit";
    Link(start, Key::Default, choose);
    // A choice of false takes ChoiceB and true takes ChoiceA. ChoiceA stays unlinked here, so true
    // has nowhere to go.
    Link(choose, Key::ChoiceB, right);
    Link(interrupt, Key::CommandReceived, left);
    Finish(data);
    game::EntityBehaviour& entity = Spawn(data);
    auto& graph = entity.StateMachine();
    graph.SendChoiceToNodes("Way", false); // not current yet: not remembered
    Frames(2);
    ASSERT_EQ(graph.CurrentNode, graph.Nodes[1].get());
    // Neither call may move the graph: the first names another ID, the second picks the unlinked
    // branch.
    graph.SendChoiceToNodes("Other", false);
    graph.SendChoiceToNodes("Way", true); // only ChoiceB is linked
    Frames(2);
    EXPECT_EQ(graph.CurrentNode, graph.Nodes[1].get());
    graph.SendChoiceToNodes("Way", false);
    Frames(1);
    EXPECT_EQ(graph.CurrentNode, graph.Nodes[3].get());

    // An ID that no interrupt node has leaves the current node as it is.
    graph.CallInterupt("Nobody");
    EXPECT_EQ(graph.CurrentNode, graph.Nodes[3].get());
    // The switch happens inside the call: node 4 is current before another frame has run, unlike a
    // choice, which is followed in the next update.
    graph.CallInterupt("Hit");
    EXPECT_EQ(graph.CurrentNode, graph.Nodes[4].get());
    EXPECT_FALSE(graph.Nodes[3]->Started);
    Frames(2);
    EXPECT_EQ(graph.CurrentNode, graph.Nodes[2].get());
}

// Each case builds one broken graph, and the check must report a problem at exactly the expected
// field path. The indices in a path follow the order in which the case adds its nodes.
TEST_F(BehaviourGraphTest, GraphsThatCannotRunAreRefusedNamingTheField) {
    using Build = std::function<void(game::EntityBehaviourData&)>;
    struct Case {
        const char* name;
        Build build;
        const char* field;
    };
    const Case cases[] = {
        {"no starting node", [](auto& d) { Add<game::IdleState>(d, "idle"); }, "graph.Nodes"},
        {"a starting node that leads nowhere", [](auto& d) { Add<game::StartingState>(d, "start"); },
         "graph.Nodes[0].ChildDictionary"},
        {"a link to a node the graph lacks",
         [](auto& d) {
             auto& start = Add<game::StartingState>(d, "start");
             // Written straight into the first slot, since the fixture's Link copies the GUID of a
             // real node and cannot name a missing one.
             start.ChildDictionary[0].Target = "ghost";
         },
         "graph.Nodes[0].ChildDictionary[0].value"},
        {"two nodes with one GUID",
         [](auto& d) {
             auto& start = Add<game::StartingState>(d, "same");
             // The start reference stays valid while this second node is added, because the graph
             // holds its nodes through pointers. The problem is expected at the later of the two,
             // index 1.
             Link(start, Key::Default, Add<game::IdleState>(d, "same"));
         },
         "graph.Nodes[1].GUID"},
        {"a link the kind does not take",
         [](auto& d) {
             auto& start = Add<game::StartingState>(d, "start");
             auto& idle = Add<game::IdleState>(d, "idle");
             Link(start, Key::Default, idle);
             // Pushed by hand, as Link would ignore a key without a slot. An idle node already has
             // four slots, 0 to 3, so this entry is number 4; a change in that number changes the
             // expected path below.
             idle.ChildDictionary.push_back({Key::ChoiceA, "start", nullptr});
         },
         "graph.Nodes[1].ChildDictionary[4].key"},
        {"an interrupt that leads nowhere",
         [](auto& d) {
             auto& start = Add<game::StartingState>(d, "start");
             Link(start, Key::Default, Add<game::InterruptState>(d, "interrupt"));
         },
         "graph.Nodes[1].ChildDictionary"},
        {"a single action with no way out",
         [](auto& d) {
             auto& start = Add<game::StartingState>(d, "start");
             Link(start, Key::Default, Add<game::PerformActionState>(d, "act"));
         },
         "graph.Nodes[1].ChildDictionary"},
        {"a choice with no branch",
         [](auto& d) {
             auto& start = Add<game::StartingState>(d, "start");
             Link(start, Key::Default, Add<game::WaitForChoiceState>(d, "choose"));
         },
         "graph.Nodes[1].ChildDictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::EntityBehaviourData& data = NewData();
        c.build(data);
        // Links are resolved before the check, as in loading, so resolving has to get through
        // broken graphs as well.
        Finish(data);
        const game::DataProblems problems =
            game::CheckBehaviourGraph(data.EntityBehaviourStateMachine(), "behaviours/Test.json", "graph");
        // One exact match is enough; a graph may have other problems besides the one its case is
        // about.
        const bool named = std::any_of(problems.begin(), problems.end(),
                                       [&](const game::DataProblem& p) { return p.field == c.field; });
        // Gathers the text of all problems, so that a failure shows what was reported in place of
        // the expected field.
        std::string found;
        for (const auto& p : problems) {
            found += "\n  " + p.Text();
        }
        EXPECT_TRUE(named) << found;
    }
}

} // namespace
