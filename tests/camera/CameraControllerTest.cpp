// The camera rig: following with smoothing and an offset, the bounding
// rectangle, the main-menu pin, shakes that refuse to overlap, zoom commands,
// the glow, and feature bits that switch operations off.

#include "support/EngineFixture.h"

#include "camera/CameraController.h"
#include "camera/CameraExtension.h"
#include "ui/UIController.h"

#include "engine/render/Camera.h"

using namespace engine;
using game::CameraController;
using game::CameraExtension;
using game::UIController;
using Flags = CameraController::ConfigurationFlags;
using ZoomTarget = CameraController::CameraZoomTarget;

namespace {

// Loads the CameraRig scene, moves its target or sends commands to the controller, lets a counted
// number of frames pass and then reads the rig back. Following, shaking and zooming are read from
// separate transforms: the root's world position, the shake transform's local position and the
// zoom transform's local z. Because state carries over inside a test, the order of commands and
// frames is part of what is checked. Refused commands are recognised by their log text as well as
// by the state they leave alone. The last fixture builds a bare rig in code instead, to show what
// happens with no feature bits set.
constexpr const char* kShakeRefused =
    "CameraController: Camera is currently shaking - to overwrite the shake please "
    "set overwriteShake to true in your ShakeCamera call";

// Each test starts with the Game screen pushed, so the main-menu pin is out of play until a test
// pushes MainMenu itself.
class CameraControllerTest : public testsupport::EngineTest {
protected:
    // Null until SetUp has loaded the scene; both pointers are looked up again for each test.
    CameraController* camera = nullptr;
    Transform* target = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::LoadSceneNow("CameraRig");
        camera = CameraController::Instance();
        // A fatal failure here leaves SetUp and keeps the test body from running, so no test goes
        // on to use a null camera.
        ASSERT_NE(camera, nullptr);
        target = &FindObjectByPath("Target")->GetTransform();
        UIController::Instance()->PushUI(UIController::UIType::Game);
    }

    Vector3 Root() const { return camera->CameraTransform()->Position(); }
    // Local, so that movement of the root while following does not show up as shake.
    Vector3 ShakeLocal() const { return camera->CameraShakeTransform()->LocalPosition(); }
};

TEST_F(CameraControllerTest, FollowsTheTargetWithSmoothingAndOffset) {
    target->SetPosition({3.0f, 1.0f, 0.0f});
    Frames(1);
    // Part of the way after one frame, not there at once.
    EXPECT_GT(Root().x, 0.05f);
    // The upper bound is half of the 3 units to travel, which rules out a jump to the goal on the
    // first frame.
    EXPECT_LT(Root().x, 1.5f);
    Frames(60);
    EXPECT_NEAR(Root().x, 3.0f, 0.01f);
    EXPECT_NEAR(Root().y, 2.0f, 0.01f) << "the offset lifts the goal by 1";
}

TEST_F(CameraControllerTest, TheRootStaysInsideTheBoundingRectangle) {
    // Origin (2, 0) and half-size (5, 3): x within -3..7 and y within -3..3.
    struct Case {
        Vector3 at;
        Vector2 expected;
    };
    // Both targets lie outside on both axes. With the offset of 1 the first goal is (20, -9),
    // which is held at x = 2 + 5 = 7 and y = -3. The second case starts from that corner and has
    // to cross to the opposite one.
    const Case cases[] = {{{20.0f, -10.0f, 0.0f}, {7.0f, -3.0f}}, {{-20.0f, 10.0f, 0.0f}, {-3.0f, 3.0f}}};
    for (const Case& c : cases) {
        target->SetPosition(c.at);
        Frames(90);
        EXPECT_NEAR(Root().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(Root().y, c.expected.y, 1e-4f);
    }
}

TEST_F(CameraControllerTest, OnTheMainMenuTheRigIsPinnedBeforeEachFollowStep) {
    target->SetPosition({4.0f, -5.0f, 0.0f});
    UIController::Instance()->PushUI(UIController::UIType::MainMenu);
    Frames(30);
    // Put back to (0, -5) with zero velocity every frame, then one step towards the goal.
    EXPECT_GT(Root().x, 0.0f);
    EXPECT_LT(Root().x, 1.0f);
    const float oneStep = Root().x;
    Frames(30);
    // Thirty more frames give the same x. If the velocity or the position survived from one frame
    // to the next, the step would grow or add up.
    EXPECT_FLOAT_EQ(Root().x, oneStep);
}

TEST_F(CameraControllerTest, AShakeWhileOneRunsIsRefusedUnlessItOverwrites) {
    testsupport::LogCapture log;
    // Taken before the first shake, as this is the position that both a finished and a killed
    // shake have to restore.
    const Vector3 rest = ShakeLocal();
    camera->ShakeCamera(0.3f, 0.5f, false);
    Frames(6);
    EXPECT_TRUE(camera->CameraIsShaking());
    EXPECT_NE(ShakeLocal(), rest);

    camera->ShakeCamera(2.0f, 1.0f, false);
    EXPECT_TRUE(log.Contains(kShakeRefused));
    // The refused call must not leave its 2.0 behind: the running shake keeps its own duration.
    EXPECT_FLOAT_EQ(camera->CameraShakeDuration(), 0.3f);
    // With the 6 frames before, 19 frames have passed, about 0.32 s at 60 frames a second. That is
    // just past the first shake's 0.3 s and far short of the refused 2 s.
    Frames(13);
    EXPECT_FALSE(camera->CameraIsShaking()) << "the first shake ends at its own time";
    EXPECT_EQ(ShakeLocal(), rest);

    camera->ShakeCamera(0.3f, 0.5f, false);
    Frames(3);
    camera->ShakeCamera(1.0f, 0.2f, true);
    EXPECT_TRUE(camera->CameraIsShaking());
    EXPECT_FLOAT_EQ(camera->CameraShakeDuration(), 1.0f);
    // Half a second is past the end of the replaced 0.3 s shake, so a camera that still shakes
    // must be running the new one.
    Frames(30);
    EXPECT_TRUE(camera->CameraIsShaking()) << "the overwriting shake runs its full second";
    // No frame runs between the kill and the checks, so KillShake itself has to put the transform
    // back.
    camera->KillShake();
    EXPECT_FALSE(camera->CameraIsShaking());
    EXPECT_EQ(ShakeLocal(), rest);
}

TEST_F(CameraControllerTest, ZoomCommandsRefuseOverlapsAndUnknownTargets) {
    testsupport::LogCapture log;
    EXPECT_FLOAT_EQ(camera->CameraZoomTransform()->LocalPosition().z, -10.0f) << "applied at creation";

    // The rig starts on View_Game, so this asks for the view it already has.
    camera->StartCameraZoom(ZoomTarget::View_Game, Ease::Linear, 1.0f);
    EXPECT_TRUE(log.Contains("Camera zoom target is same as current target"));
    camera->StartCameraZoom(ZoomTarget::View_GameOver, Ease::Linear, 1.0f);
    EXPECT_TRUE(
        log.Contains("CameraController: View_GameOver does not exist in the Camera Zoom Target Dictionary."));

    camera->StartCameraZoom(ZoomTarget::View_MainMenu, Ease::Linear, 1.0f);
    // Half of a linear one-second zoom from -10 to -12 ends near -11; the bounds below allow half
    // a unit either way.
    Frames(30);
    EXPECT_TRUE(camera->CameraIsZooming());
    EXPECT_EQ(camera->CurrentZoomTarget(), ZoomTarget::View_Game) << "the old target holds while zooming";
    const float halfway = camera->CameraZoomTransform()->LocalPosition().z;
    EXPECT_LT(halfway, -10.5f);
    EXPECT_GT(halfway, -11.5f);
    // View_Game is still the current target here, yet the message expected is the one about a
    // running zoom, not the one about an equal target.
    camera->StartCameraZoom(ZoomTarget::View_Game, Ease::Linear, 1.0f);
    EXPECT_TRUE(log.Contains("Camera is currently zooming - new zoom command ignored"));

    // Unlike StartCameraZoom, the direct jump is accepted during a zoom and ends it.
    camera->SetCameraZoom(ZoomTarget::View_Game);
    EXPECT_FALSE(camera->CameraIsZooming());
    // Longer than the zoom had left: if it were still alive it would have pulled z on to -12.
    Frames(60);
    EXPECT_FLOAT_EQ(camera->CameraZoomTransform()->LocalPosition().z, -10.0f) << "the jump stopped the zoom";

    camera->StartCameraZoom(ZoomTarget::View_MainMenu, Ease::Linear, 0.5f);
    // The half-second zoom needs about 30 frames, and the extra ones let it finish. Only then does
    // the current target change.
    Frames(40);
    EXPECT_FALSE(camera->CameraIsZooming());
    EXPECT_EQ(camera->CurrentZoomTarget(), ZoomTarget::View_MainMenu);
    EXPECT_FLOAT_EQ(camera->CameraZoomTransform()->LocalPosition().z, -12.0f);
}

TEST_F(CameraControllerTest, TheGlowValueIsClampedAndColouredFromTheGradient) {
    EXPECT_FALSE(camera->ScreenGlowActive());
    camera->SetScreenGlowValue(1.7f);
    EXPECT_FLOAT_EQ(camera->ScreenGlowValue(), 1.0f);
    const auto* glow = FindObjectByPath("Glow Canvas/Glow")->GetComponent<ui::Image>();
    // The clamped value 1 picks the gradient's end, which is opaque red in this scene.
    EXPECT_EQ(glow->GetColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(glow->Enabled()) << "setting a value neither shows nor hides the glow";
    camera->SetScreenGlowValue(-0.5f);
    EXPECT_FLOAT_EQ(camera->ScreenGlowValue(), 0.0f);
}

TEST_F(CameraControllerTest, CameraExtensionGivesTheViewCornersAtTheNearPlane) {
    Frames(1);
    const Camera* main = CameraExtension::Main();
    ASSERT_NE(main, nullptr);
    const Vector3 topLeft = CameraExtension::ViewportTopLeftToWorldPoint(*main);
    const Vector3 bottomRight = CameraExtension::ViewportBottomRightToWorldPoint(*main);
    const Vector3 middleTop = CameraExtension::ViewportMiddleTopToWorldPoint(*main);
    // Positions are compared with one another instead of with fixed numbers, so the checks do not
    // depend on the window's shape.
    EXPECT_LT(topLeft.x, bottomRight.x);
    EXPECT_GT(topLeft.y, bottomRight.y);
    EXPECT_NEAR(middleTop.x, (topLeft.x + bottomRight.x) * 0.5f, 1e-4f);
    EXPECT_NEAR(middleTop.y, topLeft.y, 1e-4f);
}

class CameraWithoutFeaturesTest : public testsupport::EngineTest {};

TEST_F(CameraWithoutFeaturesTest, AnOperationWhoseBitIsClearDoesNothingAndLogsNothing) {
    SceneObject* rig = SceneObject::Create("Rig");
    SceneObject* shake = SceneObject::Create("Shake", &rig->GetTransform());
    auto* camera = rig->AddComponent<CameraController>();
    // A precondition: with a bit set, the calls below could act and the test would prove nothing.
    ASSERT_EQ(camera->GetConfigurationFlags(), Flags::None);
    // Capturing starts after the component is added, so messages from its creation are not
    // counted.
    testsupport::LogCapture log;
    camera->ShakeCamera(0.3f, 0.5f, false);
    camera->SetCameraZoom(ZoomTarget::View_GameOver);
    // With the zoom feature on, this target logs a missing-entry message. The empty log at the end
    // shows that the feature bit is checked before the target is looked up.
    camera->StartCameraZoom(ZoomTarget::View_GameOver, Ease::Linear, 1.0f);
    camera->SetCameraOffset({3.0f, 3.0f});
    camera->SetScreenGlowValue(0.5f);
    Frames(2);
    EXPECT_FALSE(camera->CameraIsShaking());
    EXPECT_EQ(camera->TargetPositionOffset(), Vector2::Zero());
    EXPECT_FLOAT_EQ(camera->ScreenGlowValue(), 0.0f);
    EXPECT_EQ(shake->GetTransform().LocalPosition(), Vector3::Zero());
    EXPECT_TRUE(log.entries.empty());
}

} // namespace
