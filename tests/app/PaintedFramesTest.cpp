// The real game on the software renderer, played by the autopilot from a
// fixed seed: every frame painted only where it changed must be the frame
// painted whole, pixel for pixel (bots, turning saws, sparks, the joystick,
// the counters and the banner all move in these frames).

#include "support/DataFolderTest.h"
#include "support/TestDisplay.h"

#include "app/Autopilot.h"
#include "engine/render/internal/Paint.h"

#include "engine/Display.h"
#include "engine/Host.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Played unseen into a game, then drawn and compared.
constexpr int kUnseenFrames = 900;
constexpr int kDrawnFrames = 240;

class PaintedFramesTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        testsupport::OpenTestDisplay(kWidth, kHeight);
        ASSERT_EQ(engine::Display::Width(), kWidth) << "another test opened the display first";
        engine::Assets::SetRoot(GAME_ASSETS);
    }
    void TearDown() override {
        engine::Engine::SetRenderEnabled(false);
        engine::render::Paint::SetDirtyRectanglesEnabled(true);
        engine::Engine::Reset();
        // Closed again: the other tests here play without a window.
        engine::Display::Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        DataFolderTest::TearDown();
    }

    // A digest of each drawn frame's pixels.
    std::vector<std::uint64_t> Play(bool dirtyRectangles) {
        engine::Engine::Reset();
        // Each run from a fresh save: the first one's bolts and tutorial would carry over.
        const std::filesystem::path data = dataDir / (dirtyRectangles ? "dirty" : "whole");
        std::filesystem::create_directories(data);
        engine::Application::SetPersistentDataPath(data);
        engine::Engine::SetRenderEnabled(false);
        engine::render::Paint::SetDirtyRectanglesEnabled(dirtyRectangles);
        engine::Random::Seed(1);
        engine::SceneManager::LoadSceneNow("Game");
        app::Autopilot autopilot;
        double elapsed = 0.0;
        const auto frame = [&] {
            autopilot.Step(elapsed);
            engine::Engine::Frame(kFrame, kFrame);
            elapsed += kFrame;
        };
        for (int i = 0; i < kUnseenFrames; ++i) {
            frame();
        }
        engine::Engine::SetRenderEnabled(true);
        std::vector<std::uint64_t> digests;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth * kHeight));
        partial = 0;
        for (int i = 0; i < kDrawnFrames; ++i) {
            frame();
            const engine::render::Paint::Stats stats = engine::render::Paint::LastStats();
            partial += stats.collected && !stats.whole ? 1 : 0;
            EXPECT_EQ(SDL_RenderReadPixels(engine::Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                           pixels.data(), kWidth * 4),
                      0);
            std::uint64_t digest = 1469598103934665603ull;
            for (const std::uint32_t p : pixels) {
                digest = (digest ^ p) * 1099511628211ull;
            }
            digests.push_back(digest);
        }
        engine::Engine::SetRenderEnabled(false);
        return digests;
    }

    int partial = 0;
};

TEST_F(PaintedFramesTest, TheGamePaintedWhereItChangedShowsTheFramesPaintedWhole) {
    const std::vector<std::uint64_t> whole = Play(false);
    EXPECT_EQ(partial, 0);
    const std::vector<std::uint64_t> dirty = Play(true);
    EXPECT_GT(partial, kDrawnFrames / 2) << "most frames are painted in part";
    ASSERT_EQ(whole.size(), dirty.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i], dirty[i]) << "frame " << i << " of the drawn ones differs";
    }
}

} // namespace
