// Frames painted only where they changed must be the frames painted whole,
// pixel for pixel: a moving scene of every kind of draw (plain, scaled and
// turned copies, particle-like pieces, fills with fractional edges, lines,
// a clip, a texture whose alpha changes, one destroyed in the middle of a
// frame, still ones that a moving one crosses) is drawn with dirty
// rectangles and with whole frames and every frame is compared exactly.

#include "RenderFixture.h"
#include "engine/render/internal/Paint.h"

#include <cmath>
#include <vector>

using namespace engine;
using namespace rendertest;

namespace {

constexpr int kFrames = 72;
// Nothing moves in these frames.
constexpr int kStillFrom = 40;
constexpr int kStillTo = 46;

SDL_Texture* MakeTexture(int width, int height, std::uint32_t seed, bool alpha) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = (static_cast<std::uint32_t>(x * 37 + y * 91) ^ seed) * 2654435761u;
            const std::uint32_t a = alpha ? (v >> 24 | 0x30) : 0xFF;
            pixels[y * (surface->pitch / 4) + x] = (v & 0x00FFFFFF) | a << 24;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Display::Renderer(), surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Draws frame `frame` of the scene through the painter, as the render systems do.
class Scene final : public System {
public:
    void Run(SystemPhase) override {
        SDL_Renderer* r = Display::Renderer();
        const int i = frame >= kStillFrom && frame < kStillTo ? kStillFrom : frame;
        SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
        render::Paint::Clear(r);
        for (int k = 0; k < 12; ++k) {
            render::Paint::Copy(r, floor, nullptr, SDL_Rect{(k % 6) * 50 + 5, (k / 6) * 60 + 30, 40, 40});
        }
        // Still ones a moving sprite crosses: a change over part of them must
        // not cut them, or SDL scales, turns and fills them differently.
        render::Paint::Copy(r, small, nullptr, SDL_FRect{40.0f, 6.0f, 91.0f, 47.0f});
        render::Paint::Copy(r, small, nullptr, SDL_FRect{131.5f, 4.3f, 37.0f, 23.0f});
        SDL_SetRenderDrawColor(r, 255, 255, 0, 255);
        render::Paint::Line(r, 40.0f, 50.0f, 150.0f, 8.0f);
        const SDL_Vertex fan[] = {{{202.0f, 4.0f}, {255, 80, 80, 200}, {0.0f, 0.0f}},
                                  {{298.0f, 19.0f}, {80, 255, 80, 160}, {1.0f, 0.3f}},
                                  {{220.0f, 56.0f}, {80, 80, 255, 220}, {0.2f, 1.0f}}};
        const int fanIndices[] = {0, 1, 2};
        render::Paint::Geometry(r, small, fan, 3, fanIndices, 3);
        render::Paint::CopyEx(r, fading, nullptr, SDL_FRect{222.0f, 20.0f, 56.0f, 20.0f}, 33.0, nullptr,
                              SDL_FLIP_NONE);
        render::Paint::Copy(r, sprite, nullptr, SDL_Rect{5 + 4 * i, 20, 24, 24});
        render::Paint::Copy(r, sprite, nullptr, SDL_Rect{5 + 3 * i, 70, 24, 24});
        render::Paint::Copy(r, small, nullptr, SDL_FRect{250.0f - 0.5f * i, 12.3f, 37.0f, 23.0f});
        render::Paint::CopyEx(r, sprite, nullptr, SDL_FRect{140.0f, 100.0f, 30.0f, 18.0f}, 7.0 * i, nullptr,
                              i % 20 < 10 ? SDL_FLIP_NONE : SDL_FLIP_HORIZONTAL);
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        for (int q = 0; q < 8; ++q) {
            const float x = 20.0f + 35.0f * q + (q == i % 8 ? 0.7f * i : 0.0f);
            const float y = 140.0f - (q == 3 ? 0.4f * i : 0.0f);
            const int base = static_cast<int>(vertices.size());
            const SDL_Color c{static_cast<Uint8>(100 + 15 * q), 200, 90, 180};
            vertices.push_back({{x, y}, c, {0.0f, 0.0f}});
            vertices.push_back({{x + 12.0f, y + 2.0f}, c, {1.0f, 0.0f}});
            vertices.push_back({{x + 10.0f, y + 13.0f}, c, {1.0f, 1.0f}});
            vertices.push_back({{x - 1.0f, y + 11.0f}, c, {0.0f, 1.0f}});
            for (const int o : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(base + o);
            }
        }
        render::Paint::Geometry(r, small, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                static_cast<int>(indices.size()), 6);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 250, 120, static_cast<Uint8>(i / 10 * 30), 140);
        render::Paint::Fill(r, SDL_FRect{6.5f, 110.25f, 20.5f, 13.75f});
        SDL_SetRenderDrawColor(r, 255, 255, 255, 200);
        render::Paint::Line(r, 10.0f, 170.0f - 0.3f * i, 120.0f, 150.0f + 0.2f * i);
        const SDL_Rect clip{200, 100, 60, 50};
        render::Paint::SetClip(r, &clip);
        render::Paint::Copy(r, sprite, nullptr, SDL_Rect{180 + 2 * i % 100, 120, 24, 24});
        render::Paint::Copy(r, small, nullptr, SDL_FRect{190.0f + 0.9f * i, 95.0f, 29.0f, 29.0f});
        render::Paint::SetClip(r, nullptr);
        SDL_SetTextureAlphaMod(fading, static_cast<Uint8>(255 - i / 15 * 50));
        render::Paint::Copy(r, fading, nullptr, SDL_Rect{270, 140, 40, 30});
        SDL_SetTextureAlphaMod(fading, 255);
        if (frame == 20 || frame == 21) {
            // Drawn, then destroyed before the frame ends.
            SDL_Texture* passing = MakeTexture(20, 20, 99, true);
            render::Paint::Copy(r, passing, nullptr, SDL_Rect{100, 60, 20, 20});
            render::Paint::Forget(passing);
            SDL_DestroyTexture(passing);
        }
    }

    int frame = 0;
    SDL_Texture* floor = nullptr;
    SDL_Texture* sprite = nullptr;
    SDL_Texture* small = nullptr;
    SDL_Texture* fading = nullptr;
};

class DirtyRectanglesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        render::Paint::EnsureRegistered();
        scene.floor = MakeTexture(40, 40, 1, false);
        scene.sprite = MakeTexture(24, 24, 2, true);
        scene.small = MakeTexture(16, 16, 3, true);
        scene.fading = MakeTexture(40, 30, 4, true);
        Engine::AddSystem(SystemPhase::Render, 50, &scene);
    }
    void TearDown() override {
        Engine::RemoveSystem(&scene);
        render::Paint::SetDirtyRectanglesEnabled(true);
        for (SDL_Texture* texture : {scene.floor, scene.sprite, scene.small, scene.fading}) {
            render::Paint::Forget(texture);
            SDL_DestroyTexture(texture);
        }
        RenderTest::TearDown();
    }

    std::vector<std::vector<Pixel>> Play(bool dirtyRectangles) {
        render::Paint::SetDirtyRectanglesEnabled(dirtyRectangles);
        std::vector<std::vector<Pixel>> frames;
        for (int i = 0; i < kFrames; ++i) {
            scene.frame = i;
            frames.push_back(Capture());
        }
        return frames;
    }

    // Draws a frame and keeps its pixels and what the painter did.
    std::vector<Pixel> Capture() {
        RenderFrame();
        stats.push_back(render::Paint::LastStats());
        std::vector<Pixel> frame;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                frame.push_back(At(x, y));
            }
        }
        return frame;
    }

    Scene scene;
    std::vector<render::Paint::Stats> stats;
};

TEST_F(DirtyRectanglesTest, FramesPaintedWhereTheyChangedAreTheFramesPaintedWhole) {
    const auto whole = Play(false);
    for (const render::Paint::Stats& s : stats) {
        EXPECT_FALSE(s.collected);
    }
    stats.clear();
    const auto dirty = Play(true);
    for (int i = 0; i < kFrames; ++i) {
        int differing = 0;
        for (std::size_t p = 0; p < whole[i].size(); ++p) {
            differing += whole[i][p] == dirty[i][p] ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << "frame " << i;
    }
    // The first frame and those with a texture gone mid-frame are painted
    // whole; the rest only in part, and a frame like the one before not at all.
    EXPECT_TRUE(stats[0].whole);
    EXPECT_FALSE(stats[20].collected);
    EXPECT_TRUE(stats[22].whole) << "the frame after one painted straight to SDL";
    int partial = 0;
    for (int i = 1; i < kFrames; ++i) {
        if (stats[i].collected && !stats[i].whole) {
            partial++;
            EXPECT_LT(stats[i].dirtyShare, 0.7) << "frame " << i;
        }
    }
    EXPECT_GT(partial, kFrames / 3);
    EXPECT_EQ(stats[kStillFrom + 2].rectangles, 0);
    EXPECT_EQ(stats[kStillFrom + 2].dirtyShare, 0.0);
}

// A camera that moves shifts the whole picture: every frame is painted whole,
// and still matches; once it stops, frames are painted in part again.
TEST_F(DirtyRectanglesTest, SpritesUnderAMovingCameraMatchAndTheWindowStaysRightWhenItStops) {
    Engine::RemoveSystem(&scene);
    Assets::SetRoot(TEST_FIXTURES);
    Camera& camera = MakeCamera(-10.0f);
    camera.SetBackgroundColor({0.1f, 0.12f, 0.2f, 1.0f});
    for (int k = 0; k < 24; ++k) {
        MakeSprite("sprites/Box.svg", {-7.0f + 2.0f * (k % 8), -3.0f + 2.5f * (k / 8), 0.0f}, 0.0f, {1.5f, 1.5f, 1.0f});
    }
    SpriteRenderer& turning = MakeSprite("sprites/Pivoted.png", {1.0f, 0.5f, 0.0f});
    turning.SetSortingOrder(2);
    const auto play = [&](bool dirtyRectangles) {
        render::Paint::SetDirtyRectanglesEnabled(dirtyRectangles);
        stats.clear();
        std::vector<std::vector<Pixel>> frames;
        for (int i = 0; i < 60; ++i) {
            const float drift = i < 30 ? 0.05f * i : 1.5f;
            camera.GetTransform().SetPosition({drift, 0.3f * drift, -10.0f});
            turning.GetTransform().SetEulerAngles({0.0f, 0.0f, 11.0f * i});
            frames.push_back(Capture());
        }
        return frames;
    };
    const auto whole = play(false);
    const auto dirty = play(true);
    for (int i = 0; i < 60; ++i) {
        EXPECT_TRUE(whole[i] == dirty[i]) << "frame " << i;
    }
    int wholeWhileMoving = 0;
    for (int i = 1; i < 30; ++i) {
        wholeWhileMoving += stats[i].whole ? 1 : 0;
    }
    EXPECT_GT(wholeWhileMoving, 10);
    EXPECT_FALSE(stats[50].whole);
    EXPECT_LT(stats[50].dirtyShare, 0.5);
}

} // namespace
