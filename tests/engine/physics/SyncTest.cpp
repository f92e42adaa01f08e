// Bodies and transforms follow each other; colliders find their bodies and
// follow their objects' scale.

#include "PhysicsTestSupport.h"

#include "engine/physics/internal/ShapeBuilder.h"

#include <cmath>

using namespace engine;
using physicstest::ContactLog;
using BodyType = Rigidbody2D::BodyType;

namespace {

// Checks that changes to a transform, a body, a parent, a scale or an outline reach the collision
// shapes, and that motion made by the physics comes back to the transform. A test places objects,
// changes something, mostly lets a step or Physics2D::SyncTransforms take it in, and then
// measures. LeftEdgeAt probes the shapes from outside with a ray, AttachedRigidbody tells which
// body owns a collider, and the contact log shows whether a touch began, went on or ended. Area
// serves the splitting test, which calls ShapeGeometry directly and places no objects.
class SyncTest : public physicstest::PhysicsTest {};

// Sums the cross products of neighbouring corners; the modulo joins the last corner to the first.
// The result is signed: the unit square gives 0 + 1 + 1 + 0 = 2, halved to 1, and the same square
// clockwise gives -1.
float Area(const std::vector<Vector2>& piece) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Vector2 a = piece[i];
        const Vector2 b = piece[(i + 1) % piece.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return 0.5f * twice;
}

// Where a ray from far left along y meets the first collider.
float LeftEdgeAt(float y) {
    // The ray covers x from -50 to 50, so shapes must lie in that span. A miss gives NAN, which
    // fails every EXPECT_NEAR and every comparison, so it can't pass for an edge by accident.
    const auto hit = Physics2D::Raycast({-50.0f, y}, {1.0f, 0.0f}, 100.0f);
    return hit ? hit->point.x : NAN;
}

} // namespace

TEST_F(SyncTest, DynamicBodiesWriteTheirPoseIntoTheTransformAndTeleportWhenGameplayMovesIt) {
    SceneObject* robot = Body("Robot", BodyType::Dynamic, {0.0f, 0.0f});
    Box(robot, {1.0f, 1.0f});
    auto* body = robot->GetComponent<Rigidbody2D>();
    body->SetVelocity({2.0f, 0.0f});
    body->SetAngularVelocity(90.0f);
    body->SetAngularDamping(0.0f);
    Frames(50, Time::FixedDeltaTime()); // one second
    const Vector3 position = robot->GetTransform().Position();
    EXPECT_NEAR(position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(position.y, 0.0f, 1e-4f) << "no gravity unless asked for";
    EXPECT_NEAR(robot->GetTransform().EulerAngles().z, 90.0f, 0.05f);
    EXPECT_NEAR(body->Rotation(), 90.0f, 0.05f);

    // The transform now disagrees with the body, which still stands near x = 2, and the step must
    // take the transform's side. Both velocities are cleared first: at 2 units per second a single
    // 0.02 s step would add 0.04, far beyond the tolerance.
    robot->GetTransform().SetPosition({-5.0f, 1.0f, 0.0f});
    body->SetVelocity({0.0f, 0.0f});
    body->SetAngularVelocity(0.0f);
    Step();
    EXPECT_NEAR(body->Position().x, -5.0f, 1e-5f);
    EXPECT_NEAR(body->Position().y, 1.0f, 1e-5f);

    // The body starts at rest at y = 1, and a second of free fall at 9.81 covers about 4.9 units,
    // so it ends near -3.9. The loose bound of -2 keeps the check independent of how the steps add
    // up.
    body->SetGravityScale(1.0f);
    Frames(50, Time::FixedDeltaTime());
    EXPECT_LT(robot->GetTransform().Position().y, -2.0f);
}

TEST_F(SyncTest, KinematicBodiesFollowTheirTransformsAndMovePositionLandsOnTheTarget) {
    SceneObject* bot = Body("Bot", BodyType::Kinematic, {0.0f, 0.0f});
    Box(bot, {1.0f, 1.0f});
    auto* body = bot->GetComponent<Rigidbody2D>();

    bot->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(LeftEdgeAt(0.0f), 2.5f, 1e-3f) << "queries see the move before any step";

    // The ball's left side is at 4.5. At x = 4.2 the bot's box reaches at least 4.7, so the move
    // ends in an overlap, and the five steps after it give the solver time to push the ball out.
    SceneObject* ball = Body("Ball", BodyType::Dynamic, {5.0f, 0.0f});
    Circle(ball, 0.5f);
    body->MovePosition({4.2f, 0.0f});
    body->MoveRotation(30.0f);
    Step();
    EXPECT_NEAR(bot->GetTransform().Position().x, 4.2f, 1e-5f);
    EXPECT_NEAR(body->Rotation(), 30.0f, 1e-3f);
    EXPECT_EQ(body->Velocity(), Vector2(0.0f, 0.0f)) << "the move leaves the body's own velocity alone";
    Step(5);
    EXPECT_GT(ball->GetTransform().Position().x, 5.05f) << "a kinematic move pushes dynamic bodies";
}

TEST_F(SyncTest, CollidersMoveWithTheNearestBodyAboveAndFindAnotherWhenThatChanges) {
    SceneObject* bot = Body("Bot", BodyType::Kinematic, {0.0f, 0.0f});
    SceneObject* arm = Plain("Arm", {2.0f, 0.0f}, &bot->GetTransform());
    // Positions given to Plain are in world space even under a parent: the hand's edge is expected
    // at 2.5, so its centre is at 3 and not at 2 + 3. The bot has no collider that the ray could
    // meet first.
    SceneObject* hand = Plain("Hand", {3.0f, 0.0f}, &arm->GetTransform());
    Collider2D* grip = Box(hand, {1.0f, 1.0f});
    SceneObject* rock = Plain("Rock", {0.0f, 10.0f}); // no body anywhere above
    Collider2D* stone = Box(rock, {1.0f, 1.0f});
    Step();
    EXPECT_EQ(grip->AttachedRigidbody(), bot->GetComponent<Rigidbody2D>());
    EXPECT_EQ(stone->AttachedRigidbody(), nullptr);
    EXPECT_NEAR(LeftEdgeAt(0.0f), 2.5f, 1e-3f);
    EXPECT_NEAR(LeftEdgeAt(10.0f), -0.5f, 1e-3f);

    bot->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    rock->GetTransform().SetPosition({4.0f, 10.0f, 0.0f});
    Step();
    EXPECT_NEAR(LeftEdgeAt(3.0f), 2.5f, 1e-3f) << "the hand rides along";
    EXPECT_NEAR(LeftEdgeAt(10.0f), 3.5f, 1e-3f) << "a body of its own follows its transform";

    // A body on the arm takes the hand over; when it goes, the bot has it back.
    auto* armBody = arm->AddComponent<Rigidbody2D>();
    armBody->SetBodyType(BodyType::Kinematic);
    Physics2D::SyncTransforms();
    EXPECT_EQ(grip->AttachedRigidbody(), armBody);
    // A disabled body is passed over in the search upwards although the component is still on the
    // arm, so the next one above, the bot's, owns the grip again.
    armBody->SetEnabled(false);
    Physics2D::SyncTransforms();
    EXPECT_EQ(grip->AttachedRigidbody(), bot->GetComponent<Rigidbody2D>());

    // Re-parented under the rock, the hand joins the rock's world.
    hand->GetTransform().SetParent(&rock->GetTransform());
    Physics2D::SyncTransforms();
    EXPECT_EQ(grip->AttachedRigidbody(), nullptr);
    // One new body must be found by two colliders: the stone on the same object and the grip on a
    // child. The hand stays at (3, 3) in the world, although its parent is at (4, 10).
    rock->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
    Physics2D::SyncTransforms();
    EXPECT_EQ(grip->AttachedRigidbody(), rock->GetComponent<Rigidbody2D>());
    EXPECT_EQ(stone->AttachedRigidbody(), rock->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(LeftEdgeAt(3.0f), 2.5f, 1e-3f) << "kept its world place";
}

TEST_F(SyncTest, ScalingAnObjectResizesItsColliders) {
    // Each shape is a trigger that reaches exactly 0.5 to either side along y = 0, so the same
    // distances hold for all three.
    struct Case {
        const char* what;
        std::function<void(SceneObject*)> add;
    };
    const Case cases[] = {
        {"box",
         [](SceneObject* o) {
             Box(o, {1.0f, 1.0f}, true);
         }},
        {"circle", [](SceneObject* o) { Circle(o, 0.5f, true); }},
        {"polygon",
         [](SceneObject* o) {
             auto* polygon = o->AddComponent<PolygonCollider2D>();
             polygon->SetIsTrigger(true);
             // Notched at the top: concave, so it is built from pieces.
             polygon->SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.1f}, {-0.5f, 0.5f}});
         }},
    };
    // Kinematic: the overlap scan sees the touch; dynamic: Box2D does.
    for (const Case& c : cases)
        for (const BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
            SCOPED_TRACE(std::string(c.what) +
                         (type == BodyType::Kinematic ? " on a kinematic body" : " on a dynamic body"));
            Engine::Reset();
            SceneObject* holder = Plain("Holder", {0.0f, 0.0f});
            SceneObject* weapon = Body("Weapon", type, {0.0f, 0.0f}, &holder->GetTransform());
            c.add(weapon);
            // The bot's left edge is at 1.1. The weapon reaches 0.5 at scale 1, 1.5 at scale 3 and
            // 0.5 * 3 * 1.2 = 1.8 once the holder is scaled too, so the touch starts with the
            // first resize and must outlast the second.
            SceneObject* bot = Plain("Bot", {1.6f, 0.0f});
            Box(bot, {1.0f, 1.0f});
            ContactLog* log = Log(bot);
            Step(2);
            EXPECT_TRUE(log->entries.empty()) << "0.5 apart at scale 1";

            weapon->GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f}); // picked up and scaled
            Step(2);
            EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"TriggerBegin:Weapon", "TriggerStay:Weapon"}));

            holder->GetTransform().SetLocalScale({1.2f, 1.2f, 1.0f}); // a parent's scale counts too
            Step();
            EXPECT_EQ(log->LastKind(), "TriggerStay") << "a resize keeps the touch going";
            EXPECT_NEAR(LeftEdgeAt(0.0f), -1.8f, 1e-3f);

            weapon->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f}); // shrunk to nothing by a tween
            Step();
            EXPECT_EQ(log->LastKind(), "TriggerEnd");
            // With the weapon's shape gone the ray may fly on to the bot at 1.1. NAN needs its own
            // test because NAN > 1 is false.
            EXPECT_TRUE(std::isnan(LeftEdgeAt(0.0f)) || LeftEdgeAt(0.0f) > 1.0f);
        }
}

// A concave outline is split once; its pieces must still follow a mirror and
// a change of points.
TEST_F(SyncTest, AConcaveOutlineFollowsAMirrorAndNewPoints) {
    SceneObject* bot = Body("Bot", BodyType::Kinematic, {0.0f, 0.0f});
    auto* outline = bot->AddComponent<PolygonCollider2D>();
    outline->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}); // an L
    Step();
    EXPECT_NEAR(LeftEdgeAt(0.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(LeftEdgeAt(1.5f), 0.0f, 1e-3f);

    // Mirroring turns x into -x and reverses the order of the corners. Only now do the two heights
    // differ: the foot spans -2 to 0 and the upright -1 to 0, while before both began at 0.
    bot->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    Step();
    EXPECT_NEAR(LeftEdgeAt(0.5f), -2.0f, 1e-3f);
    EXPECT_NEAR(LeftEdgeAt(1.5f), -1.0f, 1e-3f);

    // The mirror is still in force, so the foot of length 3 ends at -3. Pieces kept from the old
    // outline would still give -2.
    outline->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}); // a longer foot
    Step();
    EXPECT_NEAR(LeftEdgeAt(0.5f), -3.0f, 1e-3f);
    EXPECT_NEAR(LeftEdgeAt(1.5f), -1.0f, 1e-3f);
}

TEST_F(SyncTest, OutlinesAreSplitIntoPiecesBox2DAccepts) {
    struct Case {
        const char* what;
        std::vector<Vector2> outline;
        std::size_t pieces;
        float area;
    };
    // Twelve corners on the unit circle enclose 12 * 0.5 * sin(30°) = 3. They are more than the
    // eight a Box2D polygon may have, so even this convex outline has to be cut in two.
    std::vector<Vector2> dodecagon;
    for (int i = 0; i < 12; ++i) {
        dodecagon.push_back({std::cos(i * Mathf::kPi / 6.0f), std::sin(i * Mathf::kPi / 6.0f)});
    }
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1.0f},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1.0f},
        {"repeated and collinear corners",
         {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         1,
         1.0f},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 3.0f},
        {"twelve corners", dodecagon, 2, 3.0f},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}, 0, 0.0f},
        {"a speck", {{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = ShapeGeometry::ConvexPieces(c.outline, 8);
        EXPECT_EQ(pieces.size(), c.pieces);
        float area = 0.0f;
        for (const auto& piece : pieces) {
            EXPECT_TRUE(ShapeGeometry::AcceptablePolygon(piece));
            // The signed areas are added, so a clockwise piece would lower the sum, and a gap or
            // an overlap would shift it. Outlines without pieces skip the loop and leave 0.
            area += Area(piece);
        }
        EXPECT_NEAR(area, c.area, 1e-4f);
    }
}

TEST_F(SyncTest, ResetLeavesNoPhysicsStateBehind) {
    Physics2D::SetLayerCollision(3, 4, false);
    Physics2D::SetLayerName(4, "Bots");
    Physics2D::SetGravity({0.0f, -1.0f});
    SceneObject* a = Body("A", BodyType::Kinematic, {0.0f, 0.0f});
    Box(a, {1.0f, 1.0f}, true);
    Step();
    Engine::Reset();

    EXPECT_TRUE(Physics2D::GetLayerCollision(3, 4));
    EXPECT_EQ(LayerMask::NameToLayer("Bots"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics2D::Gravity(), Vector2(0.0f, -9.81f));
    EXPECT_TRUE(std::isnan(LeftEdgeAt(0.0f)));
    // B stands where the trigger A stood, so a shape or a touch left over from before the reset
    // would write an entry into its log.
    SceneObject* b = Plain("B", {0.0f, 0.0f});
    Box(b, {1.0f, 1.0f});
    ContactLog* log = Log(b);
    Step(2);
    EXPECT_TRUE(log->entries.empty());
}
