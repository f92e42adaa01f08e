// The moving nodes: following to an arrival, losing a target, the speed
// ramp, and steering round a wall.

#include "behaviour/GraphFixture.h"

#include "behaviour/FollowState.h"
#include "behaviour/IdleState.h"
#include "behaviour/StartingState.h"
#include "behaviour/WanderState.h"

#include "engine/physics/Physics.h"

#include <cmath>

using Key = game::NodeTransitionType;
using Arrival = game::FollowState::ArrivalType;
using engine::Vector3;

namespace {

class MovementStatesTest : public graphtest::GraphTest {
protected:
    // Start → follow, at a steady `speed`; the follow node is returned.
    game::FollowState& FollowGraph(game::EntityBehaviourData& data, Arrival arrival, float speed) {
        auto& start = Add<game::StartingState>(data, "start");
        auto& follow = Add<game::FollowState>(data, "follow");
        Link(start, Key::Default, follow);
        follow.OnArrivalType = arrival;
        follow.ArrivalDistance = 0.2f;
        // Both ranges have equal ends, so whatever is picked from them is known and the frame
        // counts in the tests hold.
        follow.FollowDistanceRange = {0.0f, 0.0f};
        follow.MovementSpeedRange = {speed, speed};
        return follow;
    }
};

// Both arrivals cover the same way; what differs is the end. Stop stays in the follow node inside
// the arrival radius, while Destroy goes through the receiver's ReturnToPool, which switches the
// object off.
TEST_F(MovementStatesTest, AFollowerArrivesAndHoldsOrGoesBackToItsPool) {
    for (const Arrival arrival : {Arrival::Stop, Arrival::Destroy}) {
        SCOPED_TRACE(static_cast<int>(arrival));
        game::EntityBehaviourData& data = NewData();
        FollowGraph(data, arrival, 3.0f);
        Finish(data);
        game::EntityBehaviour& entity = Spawn(data);
        entity.Setup(game::EditorEntityType::BoltCoin, Vector3(3.0f, 0.0f, 0.0f));
        int frames = 0;
        // Ends on arrival, on the object being switched off, or after 120 frames, so a follower
        // that never arrives fails and does not hang. The way is 3.0 - 0.2 = 2.8 units, at 3 per
        // second 0.93 seconds or 56 frames; the starting node's frame fits in the tolerance.
        while (entity.Object().ActiveSelf() && frames < 120 &&
               Vector3::Distance(entity.GetTransform().Position(), {3.0f, 0.0f, 0.0f}) >= 0.2f) {
            Frames(1);
            ++frames;
        }
        // 3 units at 3 per second, less the arrival radius.
        EXPECT_NEAR(frames, 56, 3);
        // Half a second more, in which a holding entity could drift out of the radius or a
        // returned one be returned twice.
        Frames(30);
        if (arrival == Arrival::Stop) {
            EXPECT_LT(Vector3::Distance(entity.GetTransform().Position(), {3.0f, 0.0f, 0.0f}), 0.2f);
            EXPECT_EQ(entity.CurrentBehaviourState(), entity.StateMachine().Nodes[1].get()) << "holds in the node";
            EXPECT_EQ(Recorder(entity).returns, 0);
        } else {
            EXPECT_FALSE(entity.Object().ActiveSelf());
            EXPECT_EQ(Recorder(entity).returns, 1) << "through the entity's own return";
        }
    }
}

TEST_F(MovementStatesTest, ATargetSwitchedOffIsLostAndTheEntityHeadsWhereItWas) {
    game::EntityBehaviourData& data = NewData();
    // At 1 unit per second the entity is still far from its target 5 units away when the target
    // goes, so arrival plays no part.
    game::FollowState& follow = FollowGraph(data, Arrival::Move, 1.0f);
    auto& lost = Add<game::IdleState>(data, "lost");
    Link(follow, Key::TargetLost, lost);
    Finish(data);
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    target->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    game::EntityBehaviour& entity = Spawn(data);
    entity.Setup(game::EditorEntityType::BulletBot, &target->GetTransform());
    Frames(10);
    ASSERT_EQ(entity.CurrentBehaviourState(), entity.StateMachine().Nodes[1].get());
    target->GetTransform().SetPosition({5.0f, 2.0f, 0.0f});
    // Lets the entity see the target at its new place before it is switched off; that place, (5,
    // 2, 0), is what must be remembered.
    Frames(1);
    target->SetActive(false); // back in its pool
    Frames(2);
    EXPECT_EQ(entity.CurrentBehaviourState(), entity.StateMachine().Nodes[2].get());
    EXPECT_EQ(entity.LiveTarget(), nullptr);
    EXPECT_EQ(entity.TargetPosition, Vector3(5.0f, 2.0f, 0.0f));
}

TEST_F(MovementStatesTest, ARampWithoutADurationIsAtItsEnd) {
    game::EntityBehaviourData& data = NewData();
    game::FollowState& follow = FollowGraph(data, Arrival::Move, 0.0f);
    follow.MovementSpeedRange = {1.0f, 4.0f};
    // Progress along the ramp is time over duration, and here a plain division would be by zero.
    // The expected result is the upper speed, 4, and a position that is still finite.
    follow.AccelerationDurationInSeconds = 0.0f;
    follow.AccelerationCurve = engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Finish(data);
    game::EntityBehaviour& entity = Spawn(data);
    // Too far to reach: three frames at 4 units per second cover at most 0.2 units.
    entity.Setup(game::EditorEntityType::BoltCoin, Vector3(50.0f, 0.0f, 0.0f));
    Frames(3);
    EXPECT_FLOAT_EQ(entity.CurrentMovementSpeed, 4.0f);
    EXPECT_TRUE(std::isfinite(entity.GetTransform().Position().x));
}

TEST_F(MovementStatesTest, AvoidanceTurnsAwayFromWhatTheRaysMeet) {
    struct Case {
        const char* name;
        // The entity stands at the origin. The left wall, 0.8 high around (1, 1), begins at y =
        // 0.6, where the +30 degree ray meets it near x = 1.04, while the +15 degree ray passes
        // below it.
        Vector3 wall;
        engine::Vector2 size;
        // Positive is a turn towards +y, the left of an entity heading along +x.
        float turn; // sign of the turn, 0 for none
    };
    // Rays 2 long at 0, ±15 and ±30 degrees from +x.
    const Case cases[] = {
        {"nothing ahead", {9.0f, 9.0f, 0.0f}, {0.5f, 0.5f}, 0.0f},
        {"a post dead ahead, both sides open", {1.5f, 0.0f, 0.0f}, {0.2f, 0.3f}, 1.0f},
        {"a wall on the left", {1.0f, 1.0f, 0.0f}, {0.4f, 0.8f}, -1.0f},
        {"a wall on the right", {1.0f, -1.0f, 0.0f}, {0.4f, 0.8f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the wall and the entity of the case before, which the rays could otherwise meet.
        // The world goes too, so the game has to be started again.
        engine::Engine::Reset();
        StartPlaying();
        engine::SceneObject* wall = engine::SceneObject::Create("Wall");
        wall->GetTransform().SetPosition(c.wall);
        wall->AddComponent<engine::BoxCollider2D>()->SetSize(c.size);
        game::EntityBehaviourData& data = NewData();
        // A lone starting node never steers, so the direction changes only through the call below.
        Add<game::StartingState>(data, "start");
        Finish(data);
        game::EntityBehaviour& entity = Spawn(data);
        Frames(1);
        entity.TargetDirection = {1.0f, 0.0f};
        entity.SimpleAvoidance(2.0f, engine::LayerMask::Everything());
        const float turned = engine::Vector2::SignedAngle({1.0f, 0.0f}, entity.TargetDirection);
        if (c.turn == 0.0f) {
            EXPECT_NEAR(turned, 0.0f, 1e-3f);
        } else {
            // Multiplying by the expected sign lets one check serve both sides: a turn of -15 with
            // sign -1 gives 15.
            EXPECT_GT(turned * c.turn, 0.5f) << turned;
        }
    }
}

} // namespace
