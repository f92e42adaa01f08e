#include "WorldRenderer.h"

#include "engine/render/internal/DrawTarget.h"
#include "engine/render/internal/PreparedPictures.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979f;

struct RegisteredDrawable {
    Drawable* drawable;
    std::uint64_t sequence;
};

// What one sprite needs at draw time, worked out while culling.
struct SpriteDraw {
    const Sprite* sprite;
    SDL_FRect destination;
    SDL_FPoint center;
    double angle; // clockwise, as SDL wants it
    SDL_RendererFlip flip;
    Uint8 r, g, b, a;
};

struct SortKey {
    int layer;
    int order;
    std::uint64_t sequence;
    // Index into the sprite draws, or (with the top bit set) into the drawables.
    std::uint32_t index;
};

constexpr std::uint32_t kDrawableBit = 0x80000000u;

bool operator<(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) {
        return a.layer < b.layer;
    }
    if (a.order != b.order) {
        return a.order < b.order;
    }
    return a.sequence < b.sequence;
}

struct State {
    std::vector<SpriteRenderer*> sprites;
    std::vector<RegisteredDrawable> drawables;
    std::uint64_t nextSequence = 1;
    // Kept between frames so a steady frame allocates nothing.
    std::vector<SpriteDraw> spriteDraws;
    std::vector<Drawable*> visibleDrawables;
    std::vector<SortKey> keys;
    WorldRenderer::FrameStats stats;
    bool registered = false;
};

State& GetState() {
    static State state;
    return state;
}

class WorldRenderSystem final : public System {
public:
    void Run(SystemPhase) override { WorldRenderer::Render(); }
};
WorldRenderSystem g_system;

// Runs just before the display clears, so the frame starts in the camera's
// background colour with a single clear.
class BackgroundSystem final : public System {
public:
    void Run(SystemPhase) override {
        if (const Camera* camera = Camera::Main()) {
            Display::SetClearColor(camera->BackgroundColor());
        }
    }
};
BackgroundSystem g_background;
constexpr int kBackgroundOrder = -1000001;

// After everything has drawn, before the frame is shown.
class PicturesAgeSystem final : public System {
public:
    void Run(SystemPhase) override { render::PreparedPictures::EndFrame(); }
};
PicturesAgeSystem g_picturesAge;
constexpr int kPicturesAgeOrder = 999999;

void ForgetAll() {
    State& state = GetState();
    // Components left the lists when they were disabled; anything still here
    // belongs to nothing that survives a reset.
    state.sprites.clear();
    state.drawables.clear();
    state.stats = {};
}

// The angle of a rotation about z, in degrees counter-clockwise.
float ZAngle(const Quaternion& q) {
    const float rightX = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float rightY = 2.0f * (q.x * q.y + q.w * q.z);
    return std::atan2(rightY, rightX) * kRadiansToDegrees;
}

// Works out where the sprite lands; false when the camera cannot see it.
bool PlaceSprite(const SpriteRenderer& renderer, const CameraProjection& projection, SpriteDraw& out) {
    const Sprite* sprite = renderer.GetSprite();
    if (sprite == nullptr || sprite->PixelWidth() <= 0) {
        return false;
    }
    const Color& color = renderer.GetColor();
    out.a = color.A8();
    if (out.a == 0) {
        return false;
    }
    const Transform& transform = renderer.GetTransform();
    const Vector3 cameraSpace = projection.ToCameraSpace(transform.Position());
    if (cameraSpace.z < projection.nearClip || cameraSpace.z > projection.farClip) {
        return false;
    }
    const float pixelsPerUnit = projection.PixelsPerUnitAtDepth(cameraSpace.z);
    const Vector3 scale = transform.LossyScale();
    const Vector2 worldSize = sprite->WorldSize();
    const float width = worldSize.x * std::abs(scale.x) * pixelsPerUnit;
    const float height = worldSize.y * std::abs(scale.y) * pixelsPerUnit;
    if (width < 1e-3f || height < 1e-3f) {
        return false;
    }
    // A negative scale mirrors like a flip; both mirror about the pivot.
    const bool flipX = renderer.FlipX() != (scale.x < 0.0f);
    const bool flipY = renderer.FlipY() != (scale.y < 0.0f);
    const Vector2 pivot = sprite->Pivot();
    const float pivotX = flipX ? 1.0f - pivot.x : pivot.x;
    const float pivotY = flipY ? 1.0f - pivot.y : pivot.y;
    const Vector2 at = projection.CameraToRender(cameraSpace);

    // Cull by the circle around the pivot that holds the sprite at any angle.
    const float reachX = std::max(pivotX, 1.0f - pivotX) * width;
    const float reachY = std::max(pivotY, 1.0f - pivotY) * height;
    const float reach = std::sqrt(reachX * reachX + reachY * reachY);
    if (at.x + reach < 0.0f || at.x - reach > static_cast<float>(projection.pixelWidth) ||
        at.y + reach < 0.0f || at.y - reach > static_cast<float>(projection.pixelHeight)) {
        return false;
    }
    out.sprite = sprite;
    // Render coordinates grow downwards, so the pivot's distance from the top is 1 - pivotY.
    out.destination = {at.x - pivotX * width, at.y - (1.0f - pivotY) * height, width, height};
    out.center = {pivotX * width, (1.0f - pivotY) * height};
    out.angle = -(ZAngle(transform.Rotation()) - projection.rotationDegrees);
    out.flip =
        static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    out.r = color.R8();
    out.g = color.G8();
    out.b = color.B8();
    return true;
}

bool Upright(const SpriteDraw& draw) {
    return std::abs(std::remainder(draw.angle, 360.0)) < 1e-4;
}

// The software renderer draws a prepared picture: already the right size,
// tint and way round, so the copy only blends.
bool DrawPrepared(SDL_Renderer* renderer, const SpriteDraw& draw) {
    const SDL_Surface* pixels = SpritePixels::Surface(*draw.sprite);
    if (pixels == nullptr) {
        return false;
    }
    render::PictureRequest request;
    request.source = pixels;
    request.region = {0, 0, pixels->w, pixels->h};
    request.width = static_cast<int>(draw.destination.w);
    request.height = static_cast<int>(draw.destination.h);
    request.tint = {draw.r, draw.g, draw.b, draw.a};
    request.flipX = (draw.flip & SDL_FLIP_HORIZONTAL) != 0;
    request.flipY = (draw.flip & SDL_FLIP_VERTICAL) != 0;
    SDL_Texture* texture = render::PreparedPictures::Get(request);
    if (texture == nullptr) {
        return false;
    }
    if (Upright(draw)) {
        const SDL_Rect at{static_cast<int>(std::floor(draw.destination.x)),
                          static_cast<int>(std::floor(draw.destination.y)), request.width, request.height};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
    } else {
        const SDL_FRect at{draw.destination.x, draw.destination.y, static_cast<float>(request.width),
                           static_cast<float>(request.height)};
        SDL_RenderCopyExF(renderer, texture, nullptr, &at, draw.angle, &draw.center, SDL_FLIP_NONE);
    }
    return true;
}

void DrawSprite(SDL_Renderer* renderer, const SpriteDraw& draw) {
    if (DrawPrepared(renderer, draw)) {
        return;
    }
    SDL_Texture* texture = SpritePixels::Texture(*draw.sprite);
    if (texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(texture, draw.r, draw.g, draw.b);
    SDL_SetTextureAlphaMod(texture, draw.a);
    // Most sprites stand upright; the plain copy is much cheaper in software.
    if (draw.flip == SDL_FLIP_NONE && Upright(draw)) {
        SDL_RenderCopyF(renderer, texture, nullptr, &draw.destination);
    } else {
        SDL_RenderCopyExF(renderer, texture, nullptr, &draw.destination, draw.angle, &draw.center, draw.flip);
    }
}

} // namespace

// Friend of SpriteRenderer: keeps its place in the list for constant-time removal.
struct SpriteRenderList {
    static void Add(SpriteRenderer& renderer) {
        State& state = GetState();
        if (renderer._renderListIndex >= 0) {
            return;
        }
        renderer._renderListIndex = static_cast<int>(state.sprites.size());
        renderer._drawSequence = state.nextSequence++;
        state.sprites.push_back(&renderer);
    }
    static void Remove(SpriteRenderer& renderer) {
        State& state = GetState();
        const int index = renderer._renderListIndex;
        if (index < 0 || index >= static_cast<int>(state.sprites.size()) ||
            state.sprites[index] != &renderer) {
            renderer._renderListIndex = -1;
            return;
        }
        // Drawing order comes from the sequence, so the list order is free to change.
        SpriteRenderer* last = state.sprites.back();
        state.sprites[index] = last;
        last->_renderListIndex = index;
        state.sprites.pop_back();
        renderer._renderListIndex = -1;
    }
    static std::uint64_t Sequence(const SpriteRenderer& renderer) { return renderer._drawSequence; }
};

namespace WorldRenderer {

void EnsureRegistered() {
    State& state = GetState();
    if (state.registered) {
        return;
    }
    state.registered = true;
    Engine::AddSystem(SystemPhase::Render, kBackgroundOrder, &g_background);
    Engine::AddSystem(SystemPhase::Render, 0, &g_system);
    Engine::AddSystem(SystemPhase::Render, kPicturesAgeOrder, &g_picturesAge);
    Engine::AddResetListener(&ForgetAll);
}

void AddDrawable(Drawable& drawable) {
    EnsureRegistered();
    State& state = GetState();
    const bool present =
        std::any_of(state.drawables.begin(), state.drawables.end(),
                    [&](const RegisteredDrawable& entry) { return entry.drawable == &drawable; });
    if (!present) {
        state.drawables.push_back({&drawable, state.nextSequence++});
    }
}

void RemoveDrawable(Drawable& drawable) {
    std::erase_if(GetState().drawables,
                  [&](const RegisteredDrawable& entry) { return entry.drawable == &drawable; });
}

void AddSprite(SpriteRenderer& renderer) {
    EnsureRegistered();
    SpriteRenderList::Add(renderer);
}

void RemoveSprite(SpriteRenderer& renderer) {
    SpriteRenderList::Remove(renderer);
}

void Render() {
    State& state = GetState();
    SDL_Renderer* renderer = Display::Renderer();
    state.stats = {};
    const Camera* camera = Camera::Main();
    if (renderer == nullptr || camera == nullptr) {
        return;
    }
    const CameraProjection projection = camera->Projection();

    state.spriteDraws.clear();
    state.visibleDrawables.clear();
    state.keys.clear();
    for (const SpriteRenderer* sprite : state.sprites) {
        SpriteDraw draw;
        if (PlaceSprite(*sprite, projection, draw)) {
            state.keys.push_back({sprite->SortingLayerIndex(), sprite->SortingOrder(),
                                  SpriteRenderList::Sequence(*sprite),
                                  static_cast<std::uint32_t>(state.spriteDraws.size())});
            state.spriteDraws.push_back(draw);
        }
    }
    for (const RegisteredDrawable& entry : state.drawables) {
        if (const std::optional<Rect> bounds = entry.drawable->WorldBounds();
            bounds && !bounds->Overlaps(projection.visibleWorld)) {
            continue;
        }
        state.keys.push_back({entry.drawable->SortingLayerIndex(), entry.drawable->SortingOrder(),
                              entry.sequence,
                              kDrawableBit | static_cast<std::uint32_t>(state.visibleDrawables.size())});
        state.visibleDrawables.push_back(entry.drawable);
    }
    state.stats.candidates = static_cast<int>(state.sprites.size() + state.drawables.size());
    state.stats.drawn = static_cast<int>(state.keys.size());

    std::sort(state.keys.begin(), state.keys.end());
    DrawTarget target(renderer);
    for (const SortKey& key : state.keys) {
        if ((key.index & kDrawableBit) == 0) {
            DrawSprite(renderer, state.spriteDraws[key.index]);
            continue;
        }
        Drawable* drawable = state.visibleDrawables[key.index & ~kDrawableBit];
        try {
            drawable->Draw(target, projection);
        } catch (const std::exception& e) {
            Log::Exception(e, "WorldRenderer: Drawable::Draw");
        }
    }
}

FrameStats LastFrameStats() {
    return GetState().stats;
}

} // namespace WorldRenderer

} // namespace engine
