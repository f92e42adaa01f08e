// World and local poses, re-parenting and sibling order, and UI rectangles.

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks pose arithmetic on small hierarchies built in code, with values picked so that results
// can be worked out by hand. A child's world position is its local one scaled, rotated and moved
// by the parent, and setting a world position runs that backwards. Rectangles add a step: anchors
// and the parent's size give a reference point, and the anchored position is the offset from it.
class TransformTest : public testsupport::EngineTest {};

TEST_F(TransformTest, ChildFollowsItsParentsPositionRotationAndScale) {
    Transform& parent = SceneObject::Create("Parent")->GetTransform();
    Transform& child = SceneObject::Create("Child", &parent)->GetTransform();
    child.SetLocalPosition({1, 0, 0});
    parent.SetPosition({5, 5, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent.SetLocalScale({2, 2, 1});
    // Scale turns (1, 0) into (2, 0), the quarter turn makes that (0, 2), and the parent's
    // position (5, 5) brings it to (5, 7). Any other order would give a different point.
    EXPECT_EQ(child.Position(), Vector3(5, 7, 0));
    EXPECT_NEAR(child.EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(child.Up(), Vector3(-1, 0, 0)) << "counter-clockwise positive";
    EXPECT_EQ(child.InverseTransformPoint(child.Position()), Vector3(0, 0, 0));
    // Backwards: (5, 9) less (5, 5) is (0, 4), turned back by 90 degrees (4, 0), halved by the
    // scale (2, 0).
    child.SetPosition({5, 9, 0});
    EXPECT_EQ(child.LocalPosition(), Vector3(2, 0, 0));
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
    Transform& a = SceneObject::Create("A")->GetTransform();
    Transform& b = SceneObject::Create("B")->GetTransform();
    Transform& item = SceneObject::Create("Item")->GetTransform();
    b.SetPosition({10, 0, 0});
    b.SetLocalRotation(Quaternion::Euler(0, 0, 180));
    item.SetPosition({1, 1, 0});

    // True keeps the world pose and recomputes the local one: (1, 1) less (10, 0) is (-9, 1), and
    // undoing the half turn gives (9, -1).
    item.SetParent(&b, true);
    EXPECT_EQ(item.Position(), Vector3(1, 1, 0));
    EXPECT_EQ(item.LocalPosition(), Vector3(9, -1, 0));
    // False keeps the local numbers, so the item moves in the world. A sits at the origin
    // unrotated, hence world and local agree.
    item.SetParent(&a, false);
    EXPECT_EQ(item.LocalPosition(), Vector3(9, -1, 0));
    EXPECT_EQ(item.Position(), Vector3(9, -1, 0));
    item.SetParent(nullptr, true);
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(item.Position(), Vector3(9, -1, 0));
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform& parent = SceneObject::Create("Parent")->GetTransform();
    Transform& first = SceneObject::Create("First", &parent)->GetTransform();
    Transform& second = SceneObject::Create("Second", &parent)->GetTransform();
    Transform& third = SceneObject::Create("Third", &parent)->GetTransform();
    // The order becomes Second, Third, First, and after the index change below Third, Second,
    // First.
    first.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &second);
    EXPECT_EQ(parent.GetChild(2), &first);
    third.SetSiblingIndex(0);
    EXPECT_EQ(third.SiblingIndex(), 0);
    EXPECT_EQ(parent.Find("Second"), &second);
    EXPECT_EQ(parent.Find("Nope"), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    SceneObject* closed = SceneObject::Create("Closed");
    closed->SetActive(false);
    SceneObject* item = SceneObject::Create("Item");
    // The parent's state changes only ActiveInHierarchy. The item's own flag stays true, which is
    // why it is active again once detached.
    item->GetTransform().SetParent(&closed->GetTransform());
    EXPECT_FALSE(item->ActiveInHierarchy());
    EXPECT_TRUE(item->ActiveSelf());
    item->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(item->ActiveInHierarchy());
}

TEST_F(TransformTest, RectIsPlacedByAnchorsPivotAndSize) {
    SceneObject* canvas = SceneObject::Create("Canvas", nullptr, TransformKind::Rect);
    RectTransform* root = canvas->GetRectTransform();
    root->SetSizeDelta({800, 600});
    RectTransform* panel = SceneObject::Create("Panel", root, TransformKind::Rect)->GetRectTransform();
    // Top-right corner, 100 x 50, pivot at its own top-right.
    panel->SetAnchors({1, 1}, {1, 1});
    panel->SetPivot({1, 1});
    panel->SetSizeDelta({100, 50});
    panel->SetAnchoredPosition({-10, -10});
    // The parent's top-right corner lies at (400, 300) from its centre, and the offset of -10 on
    // both axes gives (390, 290).
    EXPECT_EQ(panel->LocalPosition(), Vector3(390, 290, 0));
    Vector3 corners[4];
    panel->GetWorldCorners(corners);
    // Corner 0 is the bottom left: with the pivot at the top right, the full size is subtracted,
    // 390 - 100 and 290 - 50. Corner 2 is the top right, the pivot itself.
    EXPECT_EQ(corners[0], Vector3(290, 240, 0));
    EXPECT_EQ(corners[2], Vector3(390, 290, 0));
    // Stretching follows the parent's size.
    RectTransform* fill = SceneObject::Create("Fill", root, TransformKind::Rect)->GetRectTransform();
    // With anchors on opposite corners the size delta is added to the parent's size: 800 - 20 by
    // 600 - 20.
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({-20, -20});
    EXPECT_EQ(fill->Size(), Vector2(780, 580));
    root->SetSizeDelta({400, 300});
    EXPECT_EQ(fill->Size(), Vector2(380, 280));
    // The corner anchor moved to (200, 150) with the smaller parent, and the offset of -10 still
    // applies.
    EXPECT_EQ(panel->LocalPosition(), Vector3(190, 140, 0));
    // Setting a local position moves the anchored position.
    panel->SetLocalPosition({0, 0, 0});
    // The anchor stays at (200, 150), so reaching local (0, 0) takes an offset of (-200, -150).
    EXPECT_EQ(panel->AnchoredPosition(), Vector2(-200, -150));
}

} // namespace
