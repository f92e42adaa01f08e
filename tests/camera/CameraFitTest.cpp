// Fitting the arena to the window: the whole arena in view, clear of the
// head-up display's bands and the fixed joystick, for any window shape.

#include "support/EngineFixture.h"

#include "camera/CameraController.h"
#include "camera/CameraFit.h"
#include "services/ScreenState.h"

#include "engine/render/Camera.h"

using namespace engine;
using game::CameraFit;

namespace {

// The arena's walls and what stands on them, in world units.
constexpr Rect kArena = Rect::MinMax(-9.1f, -5.1f, 9.1f, 5.85f);

// Where a world point lands on the screen for a view (pixels, y up).
Vector2 OnScreen(const CameraFit::View& view, Vector2 screen, Vector2 world) {
    const float perPixel = view.visibleHeight / screen.y;
    return screen * 0.5f + (world - view.position) / perPixel;
}

TEST(CameraFitLayout, TheArenaFillsTheFreePartOfEveryWindowShape) {
    struct Case {
        Vector2 screen;
        float scale;     // canvas units to pixels
        bool column;     // the joystick gives up a column (else a band)
    };
    const Case cases[] = {
        {{1280, 720}, 2.449f, true},  {{1920, 1080}, 3.674f, true}, {{640, 360}, 1.225f, true},
        {{720, 1280}, 2.449f, false}, {{1024, 768}, 2.282f, true},  {{2560, 1080}, 4.243f, true},
        {{800, 800}, 2.041f, false},  {{1080, 2400}, 4.159f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        const float s = c.scale;
        const Rect insets{6 * s, 4 * s, 6 * s, 44 * s};
        // A 60-unit joystick centred 66 and 64 units from the bottom-left corner, with its margin.
        const Rect joystick = Rect::MinMax(30 * s, 28 * s, 102 * s, 100 * s);
        const Rect free = CameraFit::FreePixels(kArena, c.screen, insets, joystick);
        EXPECT_EQ(free.x > insets.x, c.column);
        EXPECT_EQ(free.y > insets.y, !c.column);

        const CameraFit::View view = CameraFit::Fit(kArena, free, c.screen);
        const Vector2 low = OnScreen(view, c.screen, kArena.Min());
        const Vector2 high = OnScreen(view, c.screen, kArena.Max());
        constexpr float kPixel = 0.5f;
        // Inside the free part: clear of the bands, the joystick and the window's edges.
        EXPECT_GE(low.x, free.XMin() - kPixel);
        EXPECT_GE(low.y, free.YMin() - kPixel);
        EXPECT_LE(high.x, free.XMax() + kPixel);
        EXPECT_LE(high.y, free.YMax() + kPixel);
        // As large as it can be: it spans the free part one way and is centred the other.
        const bool spansWidth = high.x - low.x >= free.width - 1.0f;
        const bool spansHeight = high.y - low.y >= free.height - 1.0f;
        EXPECT_TRUE(spansWidth || spansHeight);
        EXPECT_NEAR((low.x + high.x) * 0.5f, free.Center().x, 1.0f);
        EXPECT_NEAR((low.y + high.y) * 0.5f, free.Center().y, 1.0f);
    }
}

class CameraFitTest : public testsupport::EngineTest {};

TEST_F(CameraFitTest, TheCameraSeesTheWholeAreaAndStaysOnItWhateverItFollows) {
    SceneManager::LoadSceneNow("CameraFit");
    Frames(30);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Rect seen = camera->VisibleWorldRect();
    const Rect area = Rect::MinMax(-8.0f, -4.5f, 10.0f, 5.5f);
    EXPECT_LE(seen.XMin(), area.XMin() + 1e-3f);
    EXPECT_GE(seen.XMax(), area.XMax() - 1e-3f);
    EXPECT_LE(seen.YMin(), area.YMin() + 1e-3f);
    // The top 40 units of the screen stay free: the area ends below them.
    const float unitsPerPixel = seen.height / static_cast<float>(camera->PixelHeight());
    EXPECT_NEAR(seen.YMax() - area.YMax(), 40.0f * unitsPerPixel, 0.05f);
    // The target is far away, yet the root stays where the area is in view.
    const Vector3 root = game::CameraController::Instance()->CameraTransform()->Position();
    EXPECT_NEAR(root.x, seen.Center().x, 1e-3f);
}

// An ad banner along the bottom edge takes its band too, and gives it back.
TEST_F(CameraFitTest, TheArenaStaysClearOfAnAdBannersBand) {
    SceneManager::LoadSceneNow("CameraFit");
    Frames(30);
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto gapBelow = [camera] {
        const Rect seen = camera->VisibleWorldRect();
        return (-4.5f - seen.YMin()) * static_cast<float>(camera->PixelHeight()) / seen.height;
    };
    const float before = gapBelow();
    const game::CameraController& owner = *game::CameraController::Instance();
    game::ScreenState::SetBanner(owner, game::BannerEdge::Bottom, 60.0f);
    Frames(60);
    EXPECT_GE(gapBelow(), 59.5f) << "the arena ends above the banner";
    EXPECT_GT(gapBelow(), before + 1.0f);
    game::ScreenState::SetBanner(owner, game::BannerEdge::None, 0.0f);
    Frames(60);
    EXPECT_NEAR(gapBelow(), before, 0.5f);
}

} // namespace
