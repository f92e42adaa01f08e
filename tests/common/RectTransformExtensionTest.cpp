// Anchor presets and the pivot change that keeps an element in place.

#include "common/RectTransformExtension.h"

#include "support/EngineFixture.h"

using namespace engine;
using game::RectTransformExtension;

namespace {

// Places a 100 by 50 element on an 800 by 600 canvas and changes its pivot or anchors. For pivots,
// the world corners are recorded first and compared afterwards, since they show whether the
// element moved on screen whatever its local position says. Anchor presets are checked by the
// minimum and maximum they leave behind.
class RectTransformExtensionTest : public testsupport::EngineTest {
protected:
    RectTransform* canvas = nullptr;
    RectTransform* element = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        canvas = SceneObject::Create("Canvas", nullptr, TransformKind::Rect)->GetRectTransform();
        canvas->SetSizeDelta({800.0f, 600.0f});
        element = SceneObject::Create("Element", canvas, TransformKind::Rect)->GetRectTransform();
        element->SetSizeDelta({100.0f, 50.0f});
        element->SetAnchoredPosition({30.0f, -20.0f});
    }

    void ExpectCornersStay(const std::array<Vector3, 4>& before) {
        Vector3 after[4];
        element->GetWorldCorners(after);
        // Compared index by index, so corners that swapped places would fail too.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-3f) << "corner " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 1e-3f) << "corner " << i;
        }
    }
    std::array<Vector3, 4> Corners() const {
        std::array<Vector3, 4> corners;
        element->GetWorldCorners(corners.data());
        return corners;
    }
};

TEST_F(RectTransformExtensionTest, SetPivotMovesTheLocalPositionAgainstThePivot) {
    const std::array<Vector3, 4> before = Corners();
    const Vector3 position = element->LocalPosition();
    RectTransformExtension::SetPivot(*element, {0.0f, 0.0f});
    EXPECT_EQ(element->Pivot(), Vector2(0.0f, 0.0f));
    // The pivot goes from the centre to the lower left, a change of -0.5 on each axis: -0.5 * 100
    // = -50 and -0.5 * 50 = -25.
    EXPECT_EQ(element->LocalPosition(), position + Vector3(-50.0f, -25.0f, 0.0f));
    ExpectCornersStay(before);
}

TEST_F(RectTransformExtensionTest, SetPivotKeepsARotatedScaledElementInPlace) {
    element->SetLocalEulerAngles({0.0f, 0.0f, 120.0f});
    // Uneven scale and a turn make the order matter. The pivot change (0.5, -0.25) is (50, -12.5)
    // in size units and (100, -6.25) after scaling, and that vector then has to be turned by 120
    // degrees.
    element->SetLocalScale({2.0f, 0.5f, 1.0f});
    const std::array<Vector3, 4> before = Corners();
    RectTransformExtension::SetPivot(*element, {1.0f, 0.25f});
    ExpectCornersStay(before);
}

TEST_F(RectTransformExtensionTest, AnchorPresets) {
    struct Case {
        void (*preset)(RectTransform&);
        Vector2 min;
        Vector2 max;
    };
    // Where minimum and maximum are equal the element hangs on a point; where they differ it
    // stretches along that axis.
    const Case cases[] = {
        {&RectTransformExtension::SetTopLeftAnchor, {0, 1}, {0, 1}},
        {&RectTransformExtension::SetTopStretchAnchor, {0, 1}, {1, 1}},
        {&RectTransformExtension::SetMiddleRightAnchor, {1, 0.5f}, {1, 0.5f}},
        {&RectTransformExtension::SetBottomCenterAnchor, {0.5f, 0}, {0.5f, 0}},
        {&RectTransformExtension::SetStretchCenterAnchor, {0.5f, 0}, {0.5f, 1}},
        {&RectTransformExtension::SetStretchStretchAnchor, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        // The same element is used for all cases, so a preset that set one anchor and left the
        // other would keep a value from the case before.
        c.preset(*element);
        EXPECT_EQ(element->AnchorMin(), c.min);
        EXPECT_EQ(element->AnchorMax(), c.max);
    }
}

} // namespace
