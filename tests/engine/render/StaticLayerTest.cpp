// The static layer: sprites that keep still are copied from a texture drawn
// once. The same frames drawn with and without it must show the same picture
// while the camera drifts by fractions of a pixel, sprites move below and
// above the still ones, one of them is switched off and another recoloured.

#include "RenderFixture.h"
#include "engine/render/internal/StaticLayer.h"

#include <cmath>
#include <cstdlib>

using namespace engine;
using namespace rendertest;

namespace {

constexpr int kFrames = 90;

class StaticLayerTest : public RenderTest {
protected:
    void TearDown() override {
        render::SetStaticLayerEnabled(true);
        RenderTest::TearDown();
    }

    void Build() {
        camera = &MakeCamera(-10.0f);
        camera->SetBackgroundColor({0.1f, 0.12f, 0.2f, 1.0f});
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 9; ++column) {
                SpriteRenderer& tile = MakeSprite("sprites/Box.svg",
                                                  {-8.0f + 2.0f * column, -4.0f + 2.0f * row, 0.0f}, 0.0f,
                                                  {1.6f, 1.6f, 1.0f});
                tile.SetColor({0.4f + 0.07f * column, 0.5f, 0.3f + 0.1f * row, 0.9f});
                tiles.push_back(&tile);
            }
        }
        // Tilted fittings sort above the floor and never move.
        for (int i = 0; i < 4; ++i) {
            SpriteRenderer& fitting = MakeSprite("sprites/Pivoted.png", {-6.0f + 4.0f * i, 3.0f, 0.0f}, 30.0f * i);
            fitting.SetSortingOrder(1);
        }
        below = &MakeSprite("sprites/White.png", {}, 0.0f, {1.5f, 1.5f, 1.0f});
        below->SetSortingOrder(-1);
        below->SetColor({1.0f, 0.2f, 0.2f, 1.0f});
        above = &MakeSprite("sprites/LeftRedRightBlue.png", {}, 0.0f, {2.0f, 1.0f, 1.0f});
        above->SetSortingOrder(5);
        // Off the camera's plane: moves against the rest when the camera does.
        deeper = &MakeSprite("sprites/TopGreenBottomYellow.png", {3.0f, -2.0f, 4.0f});
    }

    // Everything where it stands in frame `i`.
    void Pose(int i) {
        camera->GetTransform().SetPosition({0.037f * i, -0.021f * i, -10.0f});
        below->GetTransform().SetPosition({-7.0f + 0.15f * i, -3.0f + 0.07f * i, 0.0f});
        above->GetTransform().SetPosition({6.0f - 0.11f * i, 1.0f, 0.0f});
        above->GetTransform().SetEulerAngles({0.0f, 0.0f, 4.0f * i});
        tiles[22]->Object().SetActive(i < 50);
        tiles[30]->SetColor(i < 70 ? Color{0.6f, 0.5f, 0.6f, 0.9f} : Color{1.0f, 1.0f, 0.2f, 1.0f});
    }

    std::vector<std::vector<Pixel>> Play(bool layered) {
        render::SetStaticLayerEnabled(layered);
        std::vector<std::vector<Pixel>> frames;
        for (int i = 0; i < kFrames; ++i) {
            Pose(i);
            RenderFrame();
            fromLayer = render::LastStaticLayerStats().fromLayer;
            redrawn += render::LastStaticLayerStats().redrawn ? 1 : 0;
            std::vector<Pixel>& frame = frames.emplace_back();
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    frame.push_back(At(x, y));
                }
            }
        }
        return frames;
    }

    Camera* camera = nullptr;
    std::vector<SpriteRenderer*> tiles;
    SpriteRenderer* below = nullptr;
    SpriteRenderer* above = nullptr;
    SpriteRenderer* deeper = nullptr;
    int fromLayer = 0;
    int redrawn = 0;
};

TEST_F(StaticLayerTest, StillSpritesComeFromTheLayerAndThePictureStaysTheSame) {
    Assets::SetRoot(TEST_FIXTURES);
    Build();
    const auto direct = Play(false);
    EXPECT_EQ(fromLayer, 0);
    redrawn = 0;
    const auto layered = Play(true);
    EXPECT_GT(fromLayer, 30) << "the tiles and fittings the moving sprites leave alone";
    // Redrawn when the sprite below enters another tile, one is switched off
    // or recoloured, and when settled sprites join: not every frame.
    EXPECT_LT(redrawn, kFrames / 5);
    for (int i = 0; i < kFrames; ++i) {
        int differing = 0;
        int largest = 0;
        for (std::size_t p = 0; p < direct[i].size(); ++p) {
            const Pixel& a = direct[i][p];
            const Pixel& b = layered[i][p];
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            largest = std::max(largest, d);
            differing += d > 2 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "frame " << i << ", largest channel difference " << largest;
    }
}

} // namespace
