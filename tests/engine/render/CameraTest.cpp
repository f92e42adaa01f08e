// Camera conversions between viewport, screen and world, zoom by distance,
// rotation, orthographic size, and which camera is the main one.

#include "RenderFixture.h"

#include <cmath>

using namespace engine;
using rendertest::kHeight;
using rendertest::kWidth;

namespace {

// Places cameras and compares their conversions with values worked out here by separate
// trigonometry. The world points lie mostly on the plane z = 0, which a camera at negative z
// faces, so its distance is -z. Viewport coordinates run from 0 to 1 and screen coordinates from 0
// to kWidth and kHeight, both from the bottom left, with the distance from the camera as their z.
class CameraTest : public rendertest::RenderTest {};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, PerspectiveVisibleHeightFollowsDistanceAndRotationTurnsTheView) {
    struct Case {
        Vector3 position;
        float fieldOfView;
        float rotation;
    };
    const float aspect = static_cast<float>(kWidth) / kHeight;
    for (const Case& c : {Case{{0, 0, -10}, 60, 0}, Case{{3, -2, -5}, 60, 0}, Case{{0, 0, -20}, 90, 0},
                          Case{{1, 1, -10}, 60, 90}, Case{{-4, 2, -8}, 45, 30}}) {
        SCOPED_TRACE(testing::Message()
                     << "z " << c.position.z << " fov " << c.fieldOfView << " rot " << c.rotation);
        Camera& camera = MakeCamera();
        camera.GetTransform().SetPosition(c.position);
        camera.GetTransform().SetEulerAngles({0, 0, c.rotation});
        camera.SetFieldOfView(c.fieldOfView);
        const float distance = -c.position.z;
        // The field of view is the full vertical angle in degrees, so half of it spans half the
        // height: at distance 10 and 60 degrees this is 2 * 10 * tan(30°), about 11.55.
        const float height = 2.0f * distance * std::tan(c.fieldOfView * 0.5f * 3.14159265f / 180.0f);
        EXPECT_FLOAT_EQ(camera.PlaneDistance(), distance);
        EXPECT_NEAR(camera.VisibleHeight(), height, 1e-4f);

        // The top-right corner of the frame lies half the view up and right of
        // the camera, along the camera's own (rotated) axes.
        const float radians = c.rotation * 3.14159265f / 180.0f;
        const Vector2 right{std::cos(radians), std::sin(radians)};
        const Vector2 up{-std::sin(radians), std::cos(radians)};
        // At a rotation of 90 degrees right is (0, 1) and up is (-1, 0), so the frame's top-right
        // corner lies up and to the left in the world.
        const Vector2 offset = right * (height * aspect * 0.5f) + up * (height * 0.5f);
        const Vector3 corner = camera.ViewportToWorldPoint({1, 1, distance});
        ExpectNear(corner, {c.position.x + offset.x, c.position.y + offset.y, 0});
        ExpectNear(camera.WorldToViewportPoint(corner), {1, 1, distance});
        ExpectNear(camera.ScreenToWorldPoint({kWidth, kHeight, distance}), corner);
        ExpectNear(camera.WorldToScreenPoint({c.position.x, c.position.y, 0}),
                   {kWidth / 2.0f, kHeight / 2.0f, distance});
    }
}

TEST_F(CameraTest, MovingAParentAlongZZoomsAndOrthographicIgnoresDistance) {
    SceneObject* rig = SceneObject::Create("Rig");
    Camera& camera = MakeCamera(-10.0f);
    camera.GetTransform().SetParent(&rig->GetTransform());
    const float near = camera.VisibleHeight();
    // The camera was parented while the rig stood at the origin, so it now sits at z = -20. Twice
    // the distance shows twice the height.
    rig->GetTransform().SetPosition({0, 0, -10});
    EXPECT_NEAR(camera.VisibleHeight(), 2.0f * near, 1e-4f);
    // A world point one unit right of centre moves half as far across the frame.
    EXPECT_NEAR(camera.WorldToViewportPoint({1, 0, 0}).x - 0.5f,
                0.5f * (1.0f / (near * static_cast<float>(kWidth) / kHeight)), 1e-5f);

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    EXPECT_FLOAT_EQ(camera.VisibleHeight(), 6.0f);
    // The orthographic size is half the visible height, hence 6 for a size of 3. The camera is now
    // at (2, 1, -60): the height stays, but the conversions still carry the distance of 60.
    rig->GetTransform().SetPosition({2, 1, -50});
    EXPECT_FLOAT_EQ(camera.VisibleHeight(), 6.0f);
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 60}), {2 - 3.0f * kWidth / kHeight, 1 - 3.0f, 0});
    ExpectNear(camera.WorldToViewportPoint({2, 4, 0}), {0.5f, 1.0f, 60});
}

TEST_F(CameraTest, VisibleRectangleBoundsARotatedView) {
    Camera& camera = MakeCamera(-10.0f, 2.0f);
    const float halfWidth = 2.0f * kWidth / kHeight;
    const Rect upright = camera.VisibleWorldRect();
    EXPECT_NEAR(upright.XMin(), -halfWidth, 1e-4f);
    EXPECT_NEAR(upright.YMax(), 2.0f, 1e-4f);
    // A quarter turn swaps the sides of the bounding rectangle: the width becomes the old height,
    // 2 * 2 = 4. The point (1, 0) then lies one unit below the centre of a view four units high,
    // at 0.5 - 1/4 = 0.25.
    camera.GetTransform().SetEulerAngles({0, 0, 90});
    const Rect turned = camera.VisibleWorldRect();
    EXPECT_NEAR(turned.width, 4.0f, 1e-4f);
    EXPECT_NEAR(turned.height, 2.0f * halfWidth, 1e-4f);
    // Turning the camera a quarter anticlockwise shows the world's +x side at the bottom of the frame.
    EXPECT_NEAR(camera.WorldToViewportPoint({1, 0, 0}).y, 0.25f, 1e-5f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera();
    Camera& second = MakeCamera();
    EXPECT_EQ(Camera::Main(), &first);
    second.Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &second);
    // A tag counts only while its camera is enabled, so the untagged first one takes over.
    // Deactivating that camera's object rules it out as well, and the second wins again once
    // enabled because it kept its tag.
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    second.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second);
}

} // namespace
