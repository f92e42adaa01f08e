// Drawing order: sorting layer, then order in layer, then enable order, with
// registered drawables sorted among the sprites; layers from code or data.

#include "RenderFixture.h"

#include "engine/render/internal/DrawTarget.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace rendertest;

namespace {

// Checks which drawable ends on top by stacking overlapping coloured shapes at one spot, rendering
// a frame and reading back the pixel there. Sprites take their layer by name, while a registered
// drawable answers with a layer index, and the renderer merges both into one order. The layer list
// is engine-wide state: SetUp installs four layers, and a test that calls Engine::Reset loses them
// and must install them again before it relies on them. The later tests replace the list from
// code, from a settings asset and through a loaded scene.
class SortingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderSettings::SetSortingLayers({"Background", "Default", "Arena", "Foreground"});
    }
};

// One sprite of a case. The tints are opaque, so the pixel read back belongs to exactly one sprite
// and no blending can hide a wrong order.
struct Layered {
    const char* layer;
    int order;
    Color color;
};

TEST_F(SortingTest, LayerThenOrderThenEnableOrderDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        std::vector<Layered> sprites; // enabled in this order, all at the same place
        Pixel top;
    };
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color blue{0, 0, 1, 1};
    for (const Case& c : {
             // The layer's index is compared before the order: Foreground is 3 and Arena 2, so
             // order -5 beats order 10. "Nowhere" takes Default's index 1, which puts it above
             // Default itself by order 1 against 0, yet below Arena even with order 100.
             Case{"higher layer wins over order", {{"Foreground", -5, red}, {"Arena", 10, green}}, kRed},
             Case{"higher order wins in a layer", {{"Arena", 2, red}, {"Arena", 1, green}}, kRed},
             Case{"later enabled wins a tie",
                  {{"Arena", 0, red}, {"Arena", 0, green}, {"Arena", 0, blue}},
                  kBlue},
             Case{"unknown layer sorts as Default", {{"Nowhere", 1, red}, {"Default", 0, green}}, kRed},
             Case{"unknown layer sorts below Arena", {{"Arena", -5, red}, {"Nowhere", 100, green}}, kRed},
             Case{"Background below Default", {{"Default", -3, red}, {"Background", 3, green}}, kRed},
         }) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty world, so sprites of the previous case cannot cover this
        // one. The reset also drops the asset root and the layer list, hence the two calls after
        // it, and the camera has to be made anew.
        Engine::Reset();
        Assets::SetRoot(TEST_FIXTURES);
        RenderSettings::SetSortingLayers({"Background", "Default", "Arena", "Foreground"});
        Camera& camera = MakeCamera(-10.0f, 1.0f);
        // Sprites become enabled in list order as MakeSprite adds their renderers, which is what
        // decides the tie case: the third one, blue, is drawn last.
        for (const Layered& s : c.sprites) {
            SpriteRenderer& sprite = MakeSprite("sprites/White.png", {}, 0.0f, {5, 5, 1});
            sprite.SetSortingLayer(s.layer);
            sprite.SetSortingOrder(s.order);
            sprite.SetColor(s.color);
        }
        RenderFrame();
        EXPECT_EQ(AtWorld(camera, {0, 0}), c.top);
    }
}

// Fills a square of the world with a colour, as a particle system or canvas would draw.
class Square : public Drawable {
public:
    // Both sort keys are read from the object at every frame, so a test can move a registered
    // square to another layer by assigning here, without registering it again.
    int layer = 0;
    int order = 0;
    Pixel color = kGreen;
    int SortingLayerIndex() const override { return layer; }
    int SortingOrder() const override { return order; }
    void Draw(DrawTarget& target, const CameraProjection& projection) override {
        SDL_Renderer* renderer = target.Renderer();
        // Render coordinates run downwards, so the world's top-left corner gives the smaller x and
        // y, and the rectangle gets a positive width and height. With an orthographic size of 1,
        // 180 pixels show 2 units, so the 0.4 unit square is 36 pixels wide.
        const Vector2 min = projection.WorldToRender({-0.2f, 0.2f, 0});
        const Vector2 max = projection.WorldToRender({0.2f, -0.2f, 0});
        const SDL_FRect rect{min.x, min.y, max.x - min.x, max.y - min.y};
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color.r), static_cast<Uint8>(color.g),
                               static_cast<Uint8>(color.b), 255);
        SDL_RenderFillRectF(renderer, &rect);
    }
};

TEST_F(SortingTest, DrawablesSortAmongSprites) {
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    SpriteRenderer& below = MakeSprite("sprites/White.png", {}, 0.0f, {5, 5, 1});
    below.SetColor({1, 0, 0, 1});
    SpriteRenderer& above = MakeSprite("sprites/White.png", {0.5f, 0, 0}, 0.0f, {5, 5, 1});
    above.SetColor({0, 0, 1, 1});
    above.SetSortingLayer("Foreground");
    Square square;
    square.layer = RenderSettings::SortingLayerIndex("Arena");
    WorldRenderer::AddDrawable(square);

    RenderFrame();
    // The three probes separate the overlaps: x = -0.1 lies in the red sprite and the square, 0.15
    // in all three shapes, and -0.3 in the red sprite alone.
    EXPECT_EQ(AtWorld(camera, {-0.1f, 0}), kGreen); // over the red sprite
    EXPECT_EQ(AtWorld(camera, {0.15f, 0}), kBlue);  // under the blue one
    EXPECT_EQ(AtWorld(camera, {-0.3f, 0}), kRed);

    square.layer = RenderSettings::SortingLayerIndex("Background");
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {-0.1f, 0}), kRed);

    // Same layer and order as the red sprite: registered later, so drawn later.
    square.layer = RenderSettings::SortingLayerIndex("Default");
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {-0.1f, 0}), kGreen);
    // The renderer refers to this local object, so it must be unregistered before the test returns
    // and the square is destroyed.
    WorldRenderer::RemoveDrawable(square);
}

TEST_F(SortingTest, ChangingTheLayerListReordersRenderersAlreadyEnabled) {
    Camera& camera = MakeCamera(-10.0f, 1.0f);
    SpriteRenderer& first = MakeSprite("sprites/White.png", {}, 0.0f, {5, 5, 1});
    first.SetSortingLayer("Arena");
    first.SetColor({1, 0, 0, 1});
    SpriteRenderer& second = MakeSprite("sprites/White.png", {}, 0.0f, {5, 5, 1});
    second.SetSortingLayer("Foreground");
    second.SetColor({0, 1, 0, 1});
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {0, 0}), kGreen);
    // The new list leaves out Default, which is then put first: Default 0, Foreground 1, Arena 2.
    // Arena now lies above Foreground, so the red sprite must win although neither renderer was
    // touched.
    RenderSettings::SetSortingLayers({"Foreground", "Arena"});
    RenderFrame();
    EXPECT_EQ(AtWorld(camera, {0, 0}), kRed);
}

TEST_F(SortingTest, LayerListAlwaysHoldsDefaultOnceAndComesFromResources) {
    RenderSettings::SetSortingLayers({"Back", "Front", "Back"});
    EXPECT_EQ(RenderSettings::SortingLayers(), (std::vector<std::string>{"Default", "Back", "Front"}));
    EXPECT_EQ(RenderSettings::SortingLayerIndex("Front"), 2);
    // Names are matched by exact case; "front" is unknown and falls back to the index of Default,
    // here 0.
    EXPECT_EQ(RenderSettings::SortingLayerIndex("front"), 0);

    // A data folder whose resources hold the settings asset.
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "render-settings-data";
    std::filesystem::create_directories(root / "resources");
    std::ofstream(root / "resources" / "RenderSettings.json")
        << R"({"type": "RenderSettings", "sortingLayers": ["Floor", "Default", "Sky"]})";
    // The reset discards the list set from code above, so the next lookup has to take its layers
    // from the new root.
    Engine::Reset();
    Assets::SetRoot(root);
    EXPECT_EQ(RenderSettings::SortingLayerIndex("Sky"), 2);
    EXPECT_EQ(RenderSettings::SortingLayerIndex("Floor"), 0);
    // A listed Default keeps its place, so the fallback for an unknown name is 1 here, not 0.
    EXPECT_EQ(RenderSettings::SortingLayerIndex("Lava"), 1);
    Engine::Reset();
    Assets::SetRoot(TEST_FIXTURES);
    EXPECT_EQ(RenderSettings::SortingLayers(), std::vector<std::string>{"Default"});
    std::filesystem::remove_all(root);
}

TEST_F(SortingTest, SceneDataSetsSpriteAndCameraFields) {
    SceneManager::LoadSceneNow("RenderSprites");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Object().Name(), "Main Camera");
    EXPECT_TRUE(camera->Orthographic());
    RenderFrame();
    // Tinted green on white art, above the unflipped red/blue picture by order.
    EXPECT_EQ(AtWorld(*camera, {0, 0}), kGreen);
    // The flipped picture shows blue on its left, red on its right.
    EXPECT_EQ(AtWorld(*camera, {-0.6f, 0}), kBlue);
    EXPECT_EQ(AtWorld(*camera, {0.6f, 0}), kRed);
    // The background is the camera's.
    EXPECT_EQ(At(2, 2), (Pixel{0, 0, 51, 255}));
}

} // namespace
