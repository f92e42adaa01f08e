// A box that swings on its body (a weapon's blade on a robot) is rebuilt in
// place each step: after every turn it covers exactly where its object now
// is, also when a negative scale mirrors it.

#include "PhysicsTestSupport.h"

using namespace engine;

namespace {

class ShapeRebuildTest : public testsupport::EngineTest {};

TEST_F(ShapeRebuildTest, ASwingingBoxFollowsItsObjectOnTheBody) {
    for (const float mirror : {1.0f, -1.0f}) {
        SCOPED_TRACE(mirror);
        SceneObject* robot = SceneObject::Create("Robot");
        robot->AddComponent<Rigidbody2D>()->SetBodyType(Rigidbody2D::BodyType::Kinematic);
        SceneObject* blade = SceneObject::Create("Blade", &robot->GetTransform());
        blade->GetTransform().SetLocalScale({mirror, 1.0f, 1.0f});
        auto* box = blade->AddComponent<BoxCollider2D>();
        box->SetSize({0.2f, 1.0f});
        box->SetOffset({0.0f, 0.5f});
        Frames(2);
        EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 0.9f}, 0.05f), box);

        // A quarter turn to the left: the blade now reaches along -x.
        blade->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        Frames(2);
        EXPECT_EQ(Physics2D::OverlapCircle({-0.9f, 0.0f}, 0.05f), box);
        EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 0.9f}, 0.05f), nullptr);
        Destroy(robot);
        Frames(1);
    }
}

} // namespace
