// Sprites drawn into the offscreen display and read back: tint, flips,
// rotation, pivot and zoom, and culling of what the camera cannot see.

#include "RenderFixture.h"
#include "engine/render/internal/SpritePixels.h"

#include <cmath>
#include <cstdlib>

using namespace engine;
using namespace rendertest;

namespace {

// Places sprites in front of a camera, renders into the offscreen display and compares single
// pixels or the renderer's frame counts with what geometry predicts. Most probes go through the
// camera's world-to-screen conversion, so drawing and conversion have to agree; a few use fixed
// screen positions to catch both being wrong together. The later tests follow lifetimes instead:
// which sprites are still candidates, what becomes of a texture when the display closes, and when
// decoded pixels are released.
class SpriteRenderTest : public RenderTest {};

// Compares colour only and ignores alpha. The tolerance applies to each channel separately and
// absorbs rounding in tinting and blending.
bool Near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(SpriteRenderTest, TintMultipliesColourAndAlphaBlendsOverTheBackground) {
    struct Case {
        Color tint;
        Pixel expected;
    };
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    SpriteRenderer& sprite = MakeSprite("sprites/White.png", {}, 0.0f, {5, 5, 1});
    // Over a black background the result is tint times alpha: 0.25 * 255 is about 64, 0.5 * 255
    // about 128, and an alpha of 0 leaves the background as it was.
    for (const Case& c :
         {Case{Color::White(), kWhite}, Case{{1, 0, 0, 1}, kRed},
          Case{{0.5f, 1, 0.25f, 1}, {128, 255, 64, 255}}, Case{{1, 1, 1, 0.5f}, {128, 128, 128, 255}},
          Case{{0, 0, 1, 0.25f}, {0, 0, 64, 255}}, Case{{1, 1, 1, 0}, kBlack}}) {
        SCOPED_TRACE(c.tint.ToHex());
        sprite.SetColor(c.tint);
        RenderFrame();
        // The macro calls Near through a function pointer, which loses the default argument, so
        // the tolerance has to be passed.
        EXPECT_PRED3(Near, AtWorld(camera, {0, 0}), c.expected, 2) << AtWorld(camera, {0, 0});
        // This point lies beside the sprite and must keep the camera's colour, whatever the tint.
        EXPECT_EQ(AtWorld(camera, {0.5f, 0}), kBlack);
    }
}

TEST_F(SpriteRenderTest, FlipsNegativeScaleAndRotationTurnThePicture) {
    // The picture's left half is red and its right half blue; it covers ±0.8 by ±0.4.
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        Vector3 scale;
        Pixel left, right, top, bottom;
    };
    const Pixel none = kBlack;
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    SpriteRenderer& sprite = MakeSprite("sprites/LeftRedRightBlue.png");
    // Positive angles turn anticlockwise: at 90 degrees the red left side goes to the bottom and
    // the blue right side to the top. Upright, the picture reaches only 0.4 up and down, so the
    // probes at 0.6 above and below see background. Two mirrorings, or a half turn with flipX,
    // bring the colours back to their first places.
    for (const Case& c : {
             Case{"upright", false, false, 0, {5, 5, 1}, kRed, kBlue, none, none},
             Case{"flipX", true, false, 0, {5, 5, 1}, kBlue, kRed, none, none},
             Case{"negative scale", false, false, 0, {-5, 5, 1}, kBlue, kRed, none, none},
             Case{"flipX and negative scale", true, false, 0, {-5, 5, 1}, kRed, kBlue, none, none},
             Case{"quarter turn", false, false, 90, {5, 5, 1}, none, none, kBlue, kRed},
             Case{"quarter turn clockwise", false, false, -90, {5, 5, 1}, none, none, kRed, kBlue},
             Case{"half turn and flipX", true, false, 180, {5, 5, 1}, kRed, kBlue, none, none},
         }) {
        SCOPED_TRACE(c.name);
        // One sprite serves all cases, so each case sets every property; anything left out would
        // carry over from the case before.
        sprite.SetFlipX(c.flipX);
        sprite.SetFlipY(c.flipY);
        sprite.GetTransform().SetEulerAngles({0, 0, c.rotation});
        sprite.GetTransform().SetLocalScale(c.scale);
        RenderFrame();
        EXPECT_EQ(AtWorld(camera, {-0.6f, 0}), c.left);
        EXPECT_EQ(AtWorld(camera, {0.6f, 0}), c.right);
        EXPECT_EQ(AtWorld(camera, {0, 0.6f}), c.top);
        EXPECT_EQ(AtWorld(camera, {0, -0.6f}), c.bottom);
    }

    // Top green, bottom yellow: flipY swaps them.
    sprite.SetSprite(Assets::Load<Sprite>("sprites/TopGreenBottomYellow.png"));
    // The last case left flipX on and a half turn in place. Both are undone here, so that only
    // flipY can swap the two colours.
    sprite.SetFlipX(false);
    sprite.GetTransform().SetEulerAngles({0, 0, 0});
    sprite.GetTransform().SetLocalScale({5, 5, 1});
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {0, 0.6f}), kGreen);
    sprite.SetFlipY(true);
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {0, 0.6f}), kYellow);
    EXPECT_EQ(AtWorld(camera, {0, -0.6f}), kGreen);
}

TEST_F(SpriteRenderTest, CameraRotationTurnsTheDrawnWorldWithTheConversions) {
    Camera& camera = MakeCamera(-10.0f, 1.0f, 90.0f);
    MakeSprite("sprites/LeftRedRightBlue.png", {}, 0.0f, {5, 5, 1});
    RenderFrame();
    // A camera turned anticlockwise shows the world turned clockwise: the
    // picture's left (red) side is at the top of the frame.
    EXPECT_EQ(At(kWidth / 2, kHeight / 2 + 50), kRed);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2 - 50), kBlue);
    // The same two sides are now found through the camera's own conversion, which has to include
    // the rotation just as the drawing does.
    EXPECT_EQ(AtWorld(camera, {-0.6f, 0}), kRed);
    EXPECT_EQ(AtWorld(camera, {0.6f, 0}), kBlue);
}

TEST_F(SpriteRenderTest, PivotIsPlacedAtTheTransformAndDistanceSetsTheSize) {
    // 1 × 0.5 units with the pivot at its bottom-left corner.
    for (const float distance : {5.0f, 10.0f, 15.0f}) {
        SCOPED_TRACE(distance);
        Engine::Reset();
        Assets::SetRoot(TEST_FIXTURES);
        // No orthographic size is passed, so this is a perspective camera and the distance changes
        // how large the sprite appears.
        Camera& camera = MakeCamera(-distance);
        MakeSprite("sprites/Pivoted.png");
        RenderFrame();
        // With the pivot on the origin the sprite spans x from 0 to 1 and y from 0 to 0.5. The
        // first probe is its centre; the other four lie 0.1 outside each edge.
        EXPECT_EQ(AtWorld(camera, {0.5f, 0.25f}), kWhite);
        EXPECT_EQ(AtWorld(camera, {-0.1f, 0.25f}), kBlack);
        EXPECT_EQ(AtWorld(camera, {0.5f, -0.1f}), kBlack);
        EXPECT_EQ(AtWorld(camera, {0.5f, 0.6f}), kBlack);
        EXPECT_EQ(AtWorld(camera, {1.1f, 0.25f}), kBlack);

        const float pixelsPerUnit = kHeight / camera.VisibleHeight();
        // A row a quarter unit above the middle of the screen runs through the sprite at half its
        // height.
        const int row = kHeight / 2 + static_cast<int>(0.25f * pixelsPerUnit);
        int whiteRun = 0;
        for (int x = 0; x < kWidth; ++x) {
            whiteRun += At(x, row) == kWhite ? 1 : 0;
        }
        // The sprite is one unit wide, so the count of white pixels in the row should equal the
        // pixels per unit; 1.5 allows for edges that fall between pixels.
        EXPECT_NEAR(whiteRun, pixelsPerUnit, 1.5f);
        // The pivot puts the left edge at the middle column, 160. Columns 161 and 158 are tested
        // to leave room for rounding at the edge itself.
        EXPECT_EQ(At(kWidth / 2 + 1, row), kWhite);
        EXPECT_EQ(At(kWidth / 2 - 2, row), kBlack);
    }
}

class CountingDrawable : public Drawable {
public:
    // Left empty, the drawable gives the renderer no area to test, so it is drawn however the
    // camera stands.
    std::optional<Rect> bounds;
    int draws = 0;
    int SortingLayerIndex() const override { return 0; }
    int SortingOrder() const override { return 0; }
    std::optional<Rect> WorldBounds() const override { return bounds; }
    void Draw(DrawTarget&, const CameraProjection&) override { draws++; }
};

TEST_F(SpriteRenderTest, CullsWhatTheCameraCannotSee) {
    // Orthographic size 1: the frame shows x within ±1.78 and y within ±1.
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    MakeSprite("sprites/White.png", {0, 0, 0});
    MakeSprite("sprites/White.png", {1.85f, 0, 0}, 0.0f, {2, 2, 1});  // half in at the right edge
    MakeSprite("sprites/White.png", {1.92f, 0, 0}, 45.0f, {1, 1, 1}); // corner just out of the frame
    MakeSprite("sprites/White.png", {100, 0, 0});
    MakeSprite("sprites/White.png", {0, 0, -20});  // behind the camera
    MakeSprite("sprites/White.png", {0, 1.5f, 0}); // above the frame until the camera turns
    CountingDrawable inside;
    inside.bounds = Rect(-0.5f, -0.5f, 1, 1);
    CountingDrawable outside;
    outside.bounds = Rect(10, 10, 1, 1);
    CountingDrawable unbounded;
    WorldRenderer::AddDrawable(inside);
    WorldRenderer::AddDrawable(outside);
    WorldRenderer::AddDrawable(unbounded);
    WorldRenderer::AddDrawable(unbounded); // once is enough

    RenderFrame();
    // Six sprites and three drawables make 9, the second registration of unbounded adding nothing.
    // Drawn are the centre sprite, the one at the right edge, inside and unbounded.
    EXPECT_EQ(WorldRenderer::LastFrameStats().candidates, 9);
    EXPECT_EQ(WorldRenderer::LastFrameStats().drawn, 4);
    EXPECT_EQ(At(kWidth - 1, kHeight / 2), kWhite);
    EXPECT_EQ(inside.draws, 1);
    EXPECT_EQ(outside.draws, 0);
    EXPECT_EQ(unbounded.draws, 1);

    camera.GetTransform().SetEulerAngles({0, 0, 90});
    RenderFrame();
    // Now x is within ±1 and y within ±1.78: the high sprite comes in, the edge ones go.
    EXPECT_EQ(WorldRenderer::LastFrameStats().drawn, 4);
    EXPECT_EQ(AtWorld(camera, {0, 1.5f}), kWhite);
    EXPECT_EQ(outside.draws, 0);

    // The drawables live on this test's stack, so they have to leave the renderer before they are
    // destroyed.
    WorldRenderer::RemoveDrawable(inside);
    WorldRenderer::RemoveDrawable(outside);
    WorldRenderer::RemoveDrawable(unbounded);
}

TEST_F(SpriteRenderTest, NothingIsDrawnWithoutACameraAndDisabledSpritesLeave) {
    SpriteRenderer& sprite = MakeSprite("sprites/White.png");
    RenderFrame();
    EXPECT_EQ(WorldRenderer::LastFrameStats().drawn, 0);
    MakeCamera(-10.0f, 1.0f);
    RenderFrame();
    EXPECT_EQ(WorldRenderer::LastFrameStats().drawn, 1);
    sprite.SetEnabled(false);
    RenderFrame();
    // A disabled sprite is no longer even considered, unlike a culled one, which still counts as a
    // candidate.
    EXPECT_EQ(WorldRenderer::LastFrameStats().candidates, 0);
    // Enabled again first, so that the zero at the end is owed to the destruction and not to the
    // earlier disabling.
    sprite.SetEnabled(true);
    Destroy(&sprite.Object());
    Frames(1);
    RenderFrame();
    EXPECT_EQ(WorldRenderer::LastFrameStats().candidates, 0);
}

TEST_F(SpriteRenderTest, TexturesAreRemadeWhenTheDisplayIsReopened) {
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    SpriteRenderer& sprite = MakeSprite("sprites/White.png", {}, 0.0f, {5, 5, 1});
    RenderFrame();
    // Proves that a texture existed before the display closed; without this the null check below
    // would pass for a sprite that never had one.
    ASSERT_NE(SpritePixels::Texture(*sprite.GetSprite()), nullptr);

    // Closing the display frees its textures with the renderer; the sprite
    // must neither use nor free the old one.
    Display::Close();
    EXPECT_EQ(SpritePixels::Texture(*sprite.GetSprite()), nullptr);
    Display::Options options;
    // Reopened at the fixture's size, because RenderFrame reads back exactly kWidth by kHeight
    // pixels and later tests share this display.
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    ASSERT_EQ(Display::Open(options), "");
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {0, 0}), kWhite);
}

TEST_F(SpriteRenderTest, PixelsFromFilesAreHeldOnlyWhileFramesDrawThem) {
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    SpriteRenderer& renderer = MakeSprite("sprites/Box.svg", {}, 0.0f, {2, 2, 1});
    const Sprite& sprite = *renderer.GetSprite();
    // Loading decodes the file to check it and learn its size, then lets go.
    EXPECT_FALSE(SpritePixels::HoldsPixels(sprite));
    EXPECT_EQ(sprite.PixelWidth(), 64);

    RenderFrame();
    EXPECT_TRUE(SpritePixels::HoldsPixels(sprite));
    // Kept for comparison with the picture drawn after the pixels have been released and decoded
    // again.
    const Pixel left = AtWorld(camera, {-0.3f, 0.0f});
    const Pixel right = AtWorld(camera, {0.3f, 0.0f});
    EXPECT_EQ(left, kRed);
    EXPECT_EQ(right, kBlue);

    renderer.Object().SetActive(false);
    // Pixels outlive the last draw for a while, so enough frames have to pass without the sprite.
    // The frames are not read back, so the engine is called directly.
    for (int frame = 0; frame < 150; ++frame) {
        Engine::RenderNow();
    }
    EXPECT_FALSE(SpritePixels::HoldsPixels(sprite));
    // The total covers all sprites, and this test loads only one, so it has to fall to zero.
    EXPECT_EQ(SpritePixels::HeldBytes(), 0);

    renderer.Object().SetActive(true);
    // Drawing alone must bring the pixels back; nothing here loads the sprite again.
    RenderFrame();
    EXPECT_TRUE(SpritePixels::HoldsPixels(sprite));
    EXPECT_EQ(AtWorld(camera, {-0.3f, 0.0f}), left);
    EXPECT_EQ(AtWorld(camera, {0.3f, 0.0f}), right);
}

} // namespace
