// Drawing 500 rotated, tinted sprites at 1280×720 with the software renderer:
// through SpriteRenderer, the camera and the world renderer, beside the same
// SDL calls with no engine in between. Both draw the same picture per frame.

#include "ArenaSupport.h"
#include "BenchSupport.h"

#include "engine/Core.h"
#include "engine/render/internal/Paint.h"
#include "engine/render/internal/PreparedPictures.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/render/internal/StaticLayer.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "app/GameTypes.h"
#include "engine/render/Render.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kSpritePath = "sprites/engine/Crate.svg";

bool OpenDisplay() { return bench::OpenOffscreenDisplay(kWidth, kHeight); }

// A repeatable spread of sprites over the visible part of the plane.
struct Placement {
    engine::Vector3 position;
    float rotation;
    float scale;
    engine::Color color;
};

std::vector<Placement> Placements(int count) {
    std::vector<Placement> out;
    engine::RandomGenerator random(42);
    for (int i = 0; i < count; ++i) {
        Placement p;
        p.position = {random.Range(-10.0f, 10.0f), random.Range(-5.5f, 5.5f), 0.0f};
        p.rotation = random.Range(0.0f, 360.0f);
        p.scale = random.Range(0.8f, 1.6f);
        p.color = {random.Range(0.3f, 1.0f), random.Range(0.3f, 1.0f), random.Range(0.3f, 1.0f),
                   random.Range(0.6f, 1.0f)};
        out.push_back(p);
    }
    return out;
}

// Scene objects with a camera and `count` sprite renderers.
engine::Camera& BuildScene(int count) {
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    engine::Sprite* sprite = engine::Assets::Load<engine::Sprite>(kSpritePath);
    for (const Placement& p : Placements(count)) {
        engine::SceneObject* object = engine::SceneObject::Create("Sprite");
        object->GetTransform().SetPosition(p.position);
        object->GetTransform().SetEulerAngles({0, 0, p.rotation});
        object->GetTransform().SetLocalScale({p.scale, p.scale, 1});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetColor(p.color);
    }
    return *camera;
}

void Prepare() {
    engine::Engine::Reset();
    engine::Engine::SetHeadless(true);
    app::RegisterAllTypes();
    engine::Assets::SetRoot(GAME_ASSETS);
    engine::RenderSettings::SetDisplayScale(1.0f);
}

void Sprites(benchmark::State& state) {
    if (!OpenDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    Prepare();
    const auto count = static_cast<int>(state.range(0));
    BuildScene(count);
    engine::Engine::SetRenderEnabled(true);
    // Warm up: textures are made and the renderer's lists reach their size.
    bench::WarmUp();
    bench::TimeFrames(state);
    state.counters["drawn"] = engine::WorldRenderer::LastFrameStats().drawn;
    engine::Engine::SetRenderEnabled(false);
    engine::Engine::Reset();
}

void BareSdl(benchmark::State& state) {
    if (!OpenDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    Prepare();
    const auto count = static_cast<int>(state.range(0));
    // The same sprites as above, worked out once so the timed loop is SDL alone.
    engine::Camera& camera = BuildScene(count);
    const engine::CameraProjection projection = camera.Projection();
    const engine::Sprite* sprite = engine::Assets::Load<engine::Sprite>(kSpritePath);
    SDL_Renderer* renderer = engine::Display::Renderer();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, engine::SpritePixels::Surface(*sprite));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    struct Draw {
        SDL_FRect destination;
        double angle;
        SDL_Color color;
    };
    std::vector<Draw> draws;
    for (const Placement& p : Placements(count)) {
        const engine::Vector2 at = projection.WorldToRender(p.position);
        const float size = sprite->WorldSize().x * p.scale * projection.PixelsPerUnit();
        draws.push_back({{at.x - size * 0.5f, at.y - size * 0.5f, size, size},
                         -static_cast<double>(p.rotation),
                         {p.color.R8(), p.color.G8(), p.color.B8(), p.color.A8()}});
    }
    engine::Engine::Reset();
    const engine::Color clear{0.19f, 0.3f, 0.47f, 1.0f};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, clear.R8(), clear.G8(), clear.B8(), 255);
        SDL_RenderClear(renderer);
        for (const Draw& d : draws) {
            SDL_SetTextureColorMod(texture, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(texture, d.color.a);
            SDL_RenderCopyExF(renderer, texture, nullptr, &d.destination, d.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
}

} // namespace

BENCHMARK(Sprites)->Name("Render/Sprites")->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdl)->Name("Render/BareSDL")->Arg(500)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the game's own frames

namespace {

constexpr int kMeasuredArenaFrames = 120;

// The busy arena with its HUD, drawn on the software renderer at a window
// size: the whole frame, game and drawing, from the same state every time.
// The window keeps its pixels, so a frame paints again only where something
// changed: `dirty_share` says how much of the window that was on average
// (the bots, the turning saws, sparks, the joystick, the counters), and the
// `/wholeFrames` runs paint every frame whole to show the other extreme.
void ArenaFrame(benchmark::State& state, int width, int height, bool staticLayer, bool dirtyRectangles) {
    if (!bench::OffscreenDisplayOfSize(width, height)) {
        state.SkipWithError("no display");
        return;
    }
    bench::BusyArena arena(false);
    if (!arena.Ready()) {
        state.SkipWithError("the arena never reached the directors' caps");
        return;
    }
    engine::Engine::SetRenderEnabled(true);
    engine::render::SetStaticLayerEnabled(staticLayer);
    engine::render::Paint::SetDirtyRectanglesEnabled(dirtyRectangles);
    // The first drawn frames make the textures (and the static layer, whose
    // sprites join once they have kept still for a while).
    for (int i = 0; i < 30; ++i) {
        arena.Frame();
    }
    const long long redrawsBefore = engine::render::LastStaticLayerStats().redraws;
    const std::int64_t madeBefore = engine::render::PreparedPictures::CurrentStats().made;
    long long fromLayer = 0;
    double dirtyShare = 0.0;
    long long wholeFrames = 0;
    long long rectangles = 0;
    for (auto _ : state) {
        arena.Frame();
        fromLayer += engine::render::LastStaticLayerStats().fromLayer;
        const engine::render::Paint::Stats painted = engine::render::Paint::LastStats();
        dirtyShare += painted.collected ? painted.dirtyShare : 1.0;
        wholeFrames += !painted.collected || painted.whole ? 1 : 0;
        rectangles += painted.rectangles;
    }
    engine::Engine::SetRenderEnabled(false);
    engine::render::SetStaticLayerEnabled(true);
    engine::render::Paint::SetDirtyRectanglesEnabled(true);
    const auto perFrame = [&](double total) { return total / static_cast<double>(state.iterations()); };
    state.counters["dirty_share"] = perFrame(dirtyShare);
    state.counters["whole_frames"] = static_cast<double>(wholeFrames);
    state.counters["rectangles"] = perFrame(static_cast<double>(rectangles));
    state.counters["drawn"] = engine::WorldRenderer::LastFrameStats().drawn;
    state.counters["from_layer"] = static_cast<double>(fromLayer) / static_cast<double>(state.iterations());
    state.counters["layer_redraws"] =
        static_cast<double>(engine::render::LastStaticLayerStats().redraws - redrawsBefore);
    state.counters["bots"] = arena.Bots();
    // Pictures made (missed in the cache) per measured frame, and the cache's size after.
    state.counters["pictures_made"] =
        static_cast<double>(engine::render::PreparedPictures::CurrentStats().made - madeBefore) /
        static_cast<double>(state.iterations());
    state.counters["picture_MB"] =
        static_cast<double>(engine::render::PreparedPictures::CurrentStats().bytes) / (1024.0 * 1024.0);
    bench::SetMemoryCounters(state);
}

// One opaque texture the size of the frame copied onto it, then presented:
// the least any drawn frame costs.
void FullScreenCopy(benchmark::State& state, int width, int height, bool convert) {
    if (!bench::OffscreenDisplayOfSize(width, height)) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Renderer* renderer = engine::Display::Renderer();
    // In the window's own pixel format the copy converts nothing; a picture
    // decoded as RGBA (every sprite) is converted pixel by pixel.
    const Uint32 format =
        convert ? static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32) : SDL_GetWindowPixelFormat(engine::Display::Window());
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 40, 60, 90, 255));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    state.counters["format_converted"] = [&] {
        Uint32 made = 0;
        SDL_QueryTexture(texture, &made, nullptr, nullptr, nullptr);
        return made != format ? 1 : 0;
    }();
    for (auto _ : state) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
}

} // namespace

// Named by window size ("Render/ArenaFrame/1920x1080").
const bool g_registered = [] {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        benchmark::RegisterBenchmark(("Render/ArenaFrame/" + size).c_str(), ArenaFrame, width, height, true, true)
            ->Iterations(kMeasuredArenaFrames)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Render/ArenaFrame/" + size + "/wholeFrames").c_str(), ArenaFrame, width,
                                     height, true, false)
            ->Iterations(kMeasuredArenaFrames)
            ->Unit(benchmark::kMillisecond);
        // Every sprite drawn every frame, to see what the static layer saves.
        benchmark::RegisterBenchmark(("Render/ArenaFrame/" + size + "/noStaticLayer").c_str(), ArenaFrame, width,
                                     height, false, false)
            ->Iterations(kMeasuredArenaFrames)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Render/FullScreenCopy/" + size).c_str(), FullScreenCopy, width, height,
                                     false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Render/FullScreenCopy/" + size + "/fromRGBA").c_str(), FullScreenCopy,
                                     width, height, true)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
