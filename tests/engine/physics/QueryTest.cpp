// Ray casts and circle overlaps by layer mask, and which layers collide.

#include "PhysicsTestSupport.h"

#include <gmock/gmock.h>

using namespace engine;
using physicstest::ContactLog;
using BodyType = Rigidbody2D::BodyType;

namespace {

class QueryTest : public physicstest::PhysicsTest {
protected:
    // Names the layers anew for each test, after the base fixture has set up the engine, so that
    // masks can be asked for by name.
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics2D::SetLayerName(8, "Walls");
        Physics2D::SetLayerName(9, "Bots");
    }

    // Places a square without a body on the x axis, so a ray along y = 0 meets these in order of
    // x, each at x minus half its size.
    static Collider2D* At(const std::string& name, float x, int layer, float size = 1.0f) {
        SceneObject* object = Plain(name, {x, 0.0f});
        object->SetLayer(layer);
        return Box(object, {size, size});
    }
};

} // namespace

TEST_F(QueryTest, RaysAndCirclesFindCollidersOnTheMaskedLayersOnly) {
    Collider2D* off = At("Off", 2.0f, 9, 0.5f);
    Collider2D* bot = At("Bot", 3.0f, 9);
    Collider2D* wall = At("Wall", 6.0f, 8);
    Collider2D* trigger = At("Trigger", 8.0f, 9);
    trigger->SetIsTrigger(true);
    Step();
    // No step follows, so the queries must skip it by themselves. Its left edge at 1.75 would
    // otherwise make it the first hit on layer 9.
    off->SetEnabled(false); // in the world, but switched off
    EXPECT_EQ(LayerMask::NameToLayer("Bots"), 9);
    EXPECT_EQ(LayerMask::LayerToName(8), "Walls");
    const LayerMask bots = LayerMask::GetMask({"Bots"});
    // A name that no layer has adds no bit, so the mask holds Walls alone.
    const LayerMask walls = LayerMask::GetMask({"Walls", "No Such Layer"});
    EXPECT_EQ(bots.value, 1u << 9);
    EXPECT_EQ(walls.value, 1u << 8);

    // The direction is 10 long but gives only the heading; the reach is the 5. Bot's edge at 2.5
    // is therefore half way, which is the fraction of 0.5.
    const auto hit = Physics2D::Raycast({0.0f, 0.0f}, {10.0f, 0.0f}, 5.0f, bots);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, bot);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->fraction, 0.5f, 1e-4f);
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, walls)->collider, wall);
    // The ray stops 0.1 short of Bot's edge at 2.5.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f, bots).has_value()) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f).has_value());

    std::vector<Collider2D*> order;
    for (const RaycastHit2D& h : Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f)) {
        order.push_back(h.collider);
    }
    // Nearest first, and triggers are found like solids.
    EXPECT_EQ(order, (std::vector<Collider2D*>{bot, wall, trigger}));
    EXPECT_EQ(Physics2D::RaycastAll({3.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, bots).front().collider, trigger)
        << "a ray does not hit the collider it starts in";

    // The circle reaches down to y 0.4 and Bot's top is at 0.5, so they overlap by 0.1.
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.9f}, 0.5f, bots), bot);
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.9f}, 0.5f, walls), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({2.0f, 0.0f}, 0.1f), nullptr) << "switched off";
    // In an order of their own (by slot), which the components' history decides.
    EXPECT_THAT(Physics2D::OverlapCircleAll({4.5f, 0.0f}, 1.2f), ::testing::UnorderedElementsAre(bot, wall));
    // A radius of 0 is a valid question about a point, unlike the negative radius below, which
    // finds nothing.
    EXPECT_EQ(Physics2D::OverlapCircle({3.0f, 0.0f}, 0.0f), bot) << "a point inside";

    // Asking badly gives nothing rather than tripping Box2D's assertions.
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 5.0f).has_value());
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f).has_value());
    EXPECT_FALSE(Physics2D::Raycast({NAN, 0.0f}, {1.0f, 0.0f}, 5.0f).has_value());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, -1.0f).empty());
    // Infinity is accepted as a reach, unlike NaN as an origin, and the mask lets the ray pass Bot
    // to get to Wall.
    EXPECT_EQ(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, Mathf::kInfinity, walls)->collider, wall);
}

// Watches two pairs of layers 9 and 8 in rows 3 units apart: a kinematic trigger on a wall and a
// dynamic solid on a floor. Both sorts of contact must follow the layer matrix.
TEST_F(QueryTest, TheLayerMatrixDecidesWhichCollidersTouch) {
    SceneObject* bot = Body("Bot", BodyType::Kinematic, {0.0f, 0.0f});
    bot->SetLayer(9);
    Box(bot, {1.0f, 1.0f}, true);
    SceneObject* player = Body("Player", BodyType::Dynamic, {0.0f, 3.0f});
    player->SetLayer(9);
    Box(player, {1.0f, 1.0f});
    SceneObject* wall = Plain("Wall", {0.6f, 0.0f});
    wall->SetLayer(8);
    Box(wall, {1.0f, 1.0f});
    Box(Plain("Floor", {0.6f, 3.0f}), {1.0f, 1.0f})->Object().SetLayer(8);
    ContactLog* wallLog = Log(wall);
    ContactLog* playerLog = Log(player);
    Step(2);
    ASSERT_EQ(wallLog->Count("TriggerBegin"), 1);
    ASSERT_EQ(playerLog->Count("CollisionBegin"), 1);

    // Set as 9 and 8 but asked as 8 and 9 below, as the matrix has no direction. Contacts already
    // running must end, not just new ones be refused.
    Physics2D::SetLayerCollision(9, 8, false);
    EXPECT_FALSE(Physics2D::GetLayerCollision(8, 9));
    EXPECT_TRUE(Physics2D::GetLayerCollision(8, 8));
    Step(2);
    EXPECT_EQ(wallLog->LastKind(), "TriggerEnd");
    EXPECT_EQ(playerLog->LastKind(), "CollisionEnd");

    // Moving an object to a layer that collides brings its contacts back.
    bot->SetLayer(0);
    player->SetLayer(0);
    // Layer 0 still collides with 8, so each overlap counts as a new touch and brings a second
    // Begin.
    Step(3);
    EXPECT_EQ(wallLog->Count("TriggerBegin"), 2);
    EXPECT_EQ(playerLog->Count("CollisionBegin"), 2);
}
