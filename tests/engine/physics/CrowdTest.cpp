// Crowded worlds: hundreds of touches and ignored pairs at once, bodies
// leaving out of order, and several colliders leaving in one frame.

#include "PhysicsTestSupport.h"

#include <string>
#include <vector>

using namespace engine;
using physicstest::ContactLog;
using BodyType = Rigidbody2D::BodyType;

namespace {

class CrowdTest : public physicstest::PhysicsTest {};

// More pairs than the world's tables hold before they grow.
constexpr int kCrowd = 600;

} // namespace

// Lays 600 pairs on a grid of 30 columns and 20 rows, 2 units apart. Movers alternate between
// dynamic solids and kinematic triggers, and since each post is a trigger, both sorts must report
// trigger callbacks only.
TEST_F(CrowdTest, HundredsOfTouchesEachBeginStayAndEndOnce) {
    std::vector<SceneObject*> movers;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < kCrowd; ++i) {
        const Vector2 at{2.0f * static_cast<float>(i % 30), 2.0f * static_cast<float>(i / 30)};
        SceneObject* mover = Body("Mover", i % 2 == 0 ? BodyType::Dynamic : BodyType::Kinematic, at);
        Circle(mover, 0.4f, i % 2 != 0);
        SceneObject* post = Plain("Post", at + Vector2{0.5f, 0.0f});
        // The post starts 0.3 to the right of its mover's centre and the circle reaches 0.4, so
        // they overlap by 0.1. The next mover begins at 1.6, well past the post's end at 0.7, so
        // no post meets a neighbour.
        Box(post, {0.4f, 0.4f}, true);
        logs.push_back(Log(post));
        movers.push_back(mover);
    }
    Step(3);
    for (const ContactLog* log : logs) {
        // Comparing the whole list, not just counts, also rules out callbacks from a neighbouring
        // pair and a wrong order.
        ASSERT_EQ(log->Kinds(),
                  (std::vector<std::string>{"TriggerBegin:Mover", "TriggerStay:Mover", "TriggerStay:Mover"}));
    }

    // Half the pairs of each kind part; the rest keep touching.
    const auto parts = [](std::size_t i) { return i % 4 < 2; };
    // Of every four movers the first two part. Index 0 is dynamic and 1 kinematic, as are 2 and 3,
    // so both sorts have leavers and stayers.
    for (std::size_t i = 0; i < movers.size(); ++i) {
        if (parts(i)) {
            Transform& transform = movers[i]->GetTransform();
            // Raised by 0.9, the circle's lowest point is at 0.5, above the post's top at 0.2. Its
            // highest is at 1.3, still below the next row's posts, which begin at 1.8.
            transform.SetPosition(transform.Position() + Vector3{0.0f, 0.9f, 0.0f});
        }
    }
    Step(2);
    for (std::size_t i = 0; i < logs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logs[i]->Count("TriggerBegin"), 1);
        EXPECT_EQ(logs[i]->Count("TriggerEnd"), parts(i) ? 1 : 0);
        EXPECT_EQ(logs[i]->LastKind(), parts(i) ? "TriggerEnd" : "TriggerStay");
    }
}

// Takes bodies out last, first and then from the middle, so that any bookkeeping by position gets
// shuffled. The colliders must still point to their own bodies afterwards, and to none where the
// body has left.
TEST_F(CrowdTest, BodiesLeavingOutOfOrderLeaveTheOthersCollidersOnTheirOwnBodies) {
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < 6; ++i) {
        SceneObject* robot = Body("Robot", BodyType::Kinematic, {3.0f * static_cast<float>(i), 0.0f});
        for (int k = 0; k < 2; ++k) {
            SceneObject* part =
                Plain("Part", {3.0f * static_cast<float>(i), k == 0 ? 0.5f : -0.5f}, &robot->GetTransform());
            // Two parts are pushed per robot, in robot order, so collider c belongs to robot c /
            // 2: numbers 6 and 7 are robot 3's.
            colliders.push_back(Box(part, {0.5f, 0.5f}));
        }
        bodies.push_back(robot->GetComponent<Rigidbody2D>());
    }
    Step();
    const std::vector<bool> leaves{true, false, true, false, false, true};
    for (const int i : {5, 0, 2}) {
        bodies[static_cast<std::size_t>(i)]->SetEnabled(false);
    }
    Step();
    for (std::size_t c = 0; c < colliders.size(); ++c) {
        SCOPED_TRACE(c);
        const std::size_t robot = c / 2;
        EXPECT_EQ(colliders[c]->AttachedRigidbody(), leaves[robot] ? nullptr : bodies[robot]);
    }

    // The bodies that stayed still carry their colliders along.
    for (const std::size_t robot : {1u, 3u, 4u}) {
        bodies[robot]->GetTransform().SetPosition({3.0f * static_cast<float>(robot), 10.0f, 0.0f});
    }
    Step();
    for (const std::size_t robot : {1u, 3u, 4u}) {
        SCOPED_TRACE(robot);
        const auto hit = Physics2D::Raycast({3.0f * static_cast<float>(robot), 20.0f}, {0.0f, -1.0f}, 30.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->AttachedRigidbody(), bodies[robot]);
        // The upper part sits 0.5 above the robot's new height of 10 and is 0.5 tall, so its top
        // is at 10 + 0.5 + 0.25 = 10.75.
        EXPECT_NEAR(hit->point.y, 10.75f, 1e-3f);
    }
}

// No step runs in this test: ignored pairs are set and forgotten by the calls themselves. Spoke 1
// is in three pairs, with the hub, spoke 0 and spoke 2, and just those three must go with it.
TEST_F(CrowdTest, ALeavingColliderForgetsItsIgnoredPairsAndOnlyThose) {
    Collider2D* hub = Box(Plain("Hub", {0.0f, 0.0f}), {1.0f, 1.0f});
    std::vector<Collider2D*> spokes;
    for (int i = 0; i < kCrowd; ++i) {
        spokes.push_back(Box(Plain("Spoke", {0.0f, 0.0f}), {1.0f, 1.0f}));
        Physics2D::IgnoreCollision(hub, spokes.back());
    }
    Physics2D::IgnoreCollision(spokes[0], spokes[1]);
    Physics2D::IgnoreCollision(spokes[1], spokes[2]);

    spokes[1]->Object().SetActive(false);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(hub, spokes[1]));
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(spokes[0], spokes[1]));
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(spokes[2], spokes[1]));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(spokes[0], hub));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(hub, spokes[2]));

    hub->Object().SetActive(false);
    for (const Collider2D* spoke : spokes) {
        ASSERT_FALSE(Physics2D::GetIgnoreCollision(hub, spoke));
    }
    // After hundreds of removals the table must still take a new pair and find it with the
    // arguments swapped.
    Physics2D::IgnoreCollision(spokes[0], spokes[2]);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(spokes[2], spokes[0]));
}

// Z is made last but leaves first, so an order taken from creation would give X before Z and fail.
TEST_F(CrowdTest, OverlapsOfCollidersLeavingInOneFrameEndInTheOrderTheyLeft) {
    // Three kinematic triggers over one another; two leave, the last made first.
    SceneObject* x = Body("X", BodyType::Kinematic, {0.0f, 0.0f});
    Box(x, {1.0f, 1.0f}, true);
    SceneObject* y = Body("Y", BodyType::Kinematic, {0.2f, 0.0f});
    Box(y, {1.0f, 1.0f}, true);
    ContactLog* log = Log(y);
    SceneObject* z = Body("Z", BodyType::Kinematic, {0.4f, 0.0f});
    Box(z, {1.0f, 1.0f}, true);
    Step(2);
    // Drops the Begins and Stays, so that only what the leaving causes is compared.
    log->entries.clear();

    z->SetActive(false);
    x->SetActive(false);
    Step();
    EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"TriggerEnd:Z", "TriggerEnd:X"}));
}
