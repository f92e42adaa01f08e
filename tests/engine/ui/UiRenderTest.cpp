// Canvases drawn into a small offscreen display and read back: fills, the
// order of canvases, faded groups, and text that is rasterised once.

#include "support/EngineFixture.h"
#include "support/TestDisplay.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// The frame every test draws and reads back. Its centre is (160, 90), and the sample points below
// are chosen as fractions of this size.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A colour read back without its alpha. Pixel{} is all zeros, which equals the black clear colour,
// so the tests use it for "nothing drawn here".
struct Pixel {
    int r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
// Stands beside Pixel so that the test library finds it by argument lookup and prints colours when
// a comparison fails.
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};

class UiRenderTest : public testsupport::EngineTest {
protected:
    // Opens the display once for the suite; the tests share it, and each draws its own frames.
    static void SetUpTestSuite() { testsupport::OpenTestDisplay(kWidth, kHeight); }

    void SetUp() override {
        EngineTest::SetUp();
        Display::SetClearColor(Color::Black());
    }

    static SceneObject& MakeCanvas(int sortingOrder = 0) {
        SceneObject* object = SceneObject::Create("Canvas", nullptr, TransformKind::Rect);
        object->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return *object;
    }

    // An image over the whole of its parent.
    static Image& MakeFullImage(SceneObject& parent, const Color& color) {
        SceneObject* object = SceneObject::Create("Image", &parent.GetTransform(), TransformKind::Rect);
        // Anchors on the parent's opposite corners with no extra size make the rectangle follow
        // the parent, whatever size that has.
        object->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
        object->GetRectTransform()->SetSizeDelta({0, 0});
        auto* image = object->AddComponent<Image>();
        image->SetColor(color);
        return *image;
    }

    // Draws one frame and copies it into _frame, which At reads, so call this after each change
    // and before sampling. The buffer is zeroed first, so a failed read leaves black instead of
    // the previous frame. A failed assertion here returns from this method only, not from the
    // test.
    void RenderFrame() {
        Engine::RenderNow();
        _frame.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
        ASSERT_EQ(SDL_RenderReadPixels(Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, _frame.data(),
                                       kWidth * 4),
                  0)
            << SDL_GetError();
    }

    // Screen coordinates: from the bottom-left, y up.
    Pixel At(int x, int y) const {
        // The rows are stored from the top down, so y is flipped: y 170 is row 180 - 1 - 170 = 9.
        // RGBA32 puts the bytes in the order red, green, blue, alpha on any byte order.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(
            &_frame[static_cast<std::size_t>((kHeight - 1 - y) * kWidth + x)]);
        return {bytes[0], bytes[1], bytes[2]};
    }

private:
    std::vector<std::uint32_t> _frame;
};

TEST_F(UiRenderTest, FilledImagesShowTheirFillFromTheirOrigin) {
    SceneObject& canvas = MakeCanvas();
    Image& image = MakeFullImage(canvas, Color::Red());
    image.SetImageType(Image::ImageType::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    // Half of 320 columns ends at x 160, so 40 lies inside the fill and 280 outside.
    image.SetFillAmount(0.5f);
    RenderFrame();
    EXPECT_EQ(At(40, 90), kRed);
    EXPECT_EQ(At(280, 90), Pixel{}) << "the right half is not filled";

    image.SetFillMethod(Image::FillMethod::Vertical);
    image.SetFillOrigin(1); // from the top
    // A quarter of 180 rows is 45, which from the top reaches down to y 135: 170 is filled and 100
    // is not.
    image.SetFillAmount(0.25f);
    RenderFrame();
    EXPECT_EQ(At(160, 170), kRed);
    EXPECT_EQ(At(160, 100), Pixel{});

    // A quarter turn clockwise from the top: the top-right quarter.
    image.SetFillMethod(Image::FillMethod::Radial360);
    // The amount is still the 0.25 set for the vertical fill, which here means a quarter of the
    // circle.
    image.SetFillOrigin(2);
    image.SetFillClockwise(true);
    RenderFrame();
    EXPECT_EQ(At(240, 135), kRed);
    EXPECT_EQ(At(80, 135), Pixel{});
    EXPECT_EQ(At(240, 45), Pixel{});
    // Three quarters clockwise from the top cover the top-right, bottom-right and bottom-left,
    // leaving only the top-left open.
    image.SetFillAmount(0.75f);
    RenderFrame();
    EXPECT_EQ(At(240, 45), kRed);
    EXPECT_EQ(At(80, 45), kRed);
    EXPECT_EQ(At(80, 135), Pixel{}) << "the last quarter is still open";
}

TEST_F(UiRenderTest, HigherSortingOrderDrawsOverAndFadedGroupsDrawNothing) {
    // The front canvas is made first, so blue on top follows from the sorting order and not from a
    // later canvas covering an earlier one.
    SceneObject& front = MakeCanvas(1);
    SceneObject& back = MakeCanvas(0);
    MakeFullImage(front, Color::Blue());
    MakeFullImage(back, Color::Red());
    RenderFrame();
    EXPECT_EQ(At(160, 90), kBlue);

    auto* group = front.AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    RenderFrame();
    EXPECT_EQ(At(160, 90), kRed);
    group->SetAlpha(0.5f);
    RenderFrame();
    const Pixel blend = At(160, 90);
    // Half of blue over red gives 255 × 0.5 = 127.5 in both channels; the tolerance allows for
    // rounding in the blend.
    EXPECT_NEAR(blend.r, 128, 2);
    EXPECT_NEAR(blend.b, 128, 2);
}

TEST_F(UiRenderTest, TextIsRasterisedOnceAndRecolouredWithoutRasterising) {
    SceneObject& canvas = MakeCanvas();
    SceneObject* object = SceneObject::Create("Text", &canvas.GetTransform(), TransformKind::Rect);
    object->GetRectTransform()->SetSizeDelta({300, 100});
    auto* text = object->AddComponent<Text>();
    text->SetText("Score <#FF0000FF>42</color> <b>best</b>");
    text->SetFontSize(24);
    text->SetAlignment(Alignment::MiddleCenter);
    RenderFrame();
    // The count is static and may include earlier work, so the checks compare against this value
    // and not against fixed numbers.
    const std::uint64_t first = Text::RasterCount();
    bool anyLit = false;
    // Where the glyphs fall depends on the font, so the whole middle row is searched until one
    // pixel is not black.
    for (int x = 0; x < kWidth && !anyLit; ++x) {
        anyLit = At(x, 90) != Pixel{};
    }
    EXPECT_TRUE(anyLit) << "the text shows across the middle line";

    RenderFrame();
    text->SetColor(Color(0.5f, 1.0f, 0.5f, 1.0f));
    RenderFrame();
    EXPECT_EQ(Text::RasterCount(), first) << "steady and recoloured frames draw from the textures";

    text->SetText("Score <#FF0000FF>43</color> <b>best</b>");
    RenderFrame();
    // Only growth is checked, since the number of textures one text needs is not part of the rule.
    EXPECT_GT(Text::RasterCount(), first);
}

TEST_F(UiRenderTest, OverlayTextDrawsAboveLaterCanvases) {
    SceneObject& low = MakeCanvas(0);
    SceneObject* object = SceneObject::Create("Text", &low.GetTransform(), TransformKind::Rect);
    object->GetRectTransform()->SetSizeDelta({300, 100});
    auto* text = object->AddComponent<Text>();
    // Full blocks are solid, so the single pixel at the centre shows whether the text or the image
    // is on top.
    text->SetText("██████");
    text->SetFontSize(60);
    text->SetColor(Color::Red());
    text->SetAlignment(Alignment::MiddleCenter);
    SceneObject& high = MakeCanvas(5);
    MakeFullImage(high, Color::Blue());
    RenderFrame();
    EXPECT_EQ(At(160, 90), kBlue);
    // Nothing else changes: the sorting orders stay 0 and 5, so the flag alone lifts the text
    // above the blue image.
    text->SetOverlay(true);
    RenderFrame();
    EXPECT_EQ(At(160, 90), kRed);
}

TEST_F(UiRenderTest, WorldSpaceCanvasDrawsThroughTheCameraAndTakesClicks) {
    // One world unit to a pixel: 180 units fill the 180-pixel frame.
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height, so 90 gives 180 units.
    camera->SetOrthographicSize(90);
    camera->SetBackgroundColor(Color::Black());

    SceneObject& canvas = MakeCanvas();
    canvas.GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas.GetRectTransform()->SetSizeDelta({100, 50});
    // The camera looks at x 0, which is column 160, so the canvas is centred on 160 + 40 = 200 and
    // spans 150 to 250. Column 200 hits it and column 100 misses.
    canvas.GetTransform().SetPosition({40, 0, 0});
    Image& image = MakeFullImage(canvas, Color::Blue());
    // The button shares the image's object, so the picture that is drawn is also the area that
    // takes the click.
    auto* button = image.Object().AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { clicks++; });
    RenderFrame();
    EXPECT_EQ(At(200, 90), kBlue);
    EXPECT_EQ(At(100, 90), Pixel{}) << "left of the canvas";

    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        // SDL counts y from the top, while the points here count from the bottom.
        e.button.y = kHeight - y;
        PlatformEvents::Dispatch(e);
    };
    // Press and release get a frame each, so the UI handles them as separate steps of one click.
    mouse(SDL_MOUSEBUTTONDOWN, 200, 90);
    Frames(1);
    mouse(SDL_MOUSEBUTTONUP, 200, 90);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 90);
    Frames(1);
    mouse(SDL_MOUSEBUTTONUP, 100, 90);
    Frames(1);
    // The second click misses the canvas, so the count stays at 1.
    EXPECT_EQ(clicks, 1);
}

} // namespace
