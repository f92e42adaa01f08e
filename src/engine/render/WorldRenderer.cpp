#include "WorldRenderer.h"

#include "engine/render/internal/DisplayId.h"
#include "engine/render/internal/DrawTarget.h"
#include "engine/render/internal/Paint.h"
#include "engine/render/internal/PreparedPictures.h"
#include "engine/render/internal/StaticLayer.h"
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
    // Where it lands in the static layer's space (the frame without the
    // camera's whole-pixel offset); only for sprites on the camera's plane
    // seen by an unturned camera, which move with the frame as one.
    SDL_FRect layerDestination;
    bool layerable;
    // Its renderer's place in the list (the memo beside it).
    std::uint32_t memo;
};

// How a sprite was drawn, to tell one that keeps still from frame to frame.
struct Look {
    const Sprite* sprite = nullptr;
    SDL_FRect destination{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 r = 0, g = 0, b = 0, a = 0;

    static Look Of(const SpriteDraw& draw) {
        return {draw.sprite, draw.layerDestination, draw.angle, draw.flip, draw.r, draw.g, draw.b, draw.a};
    }
    bool operator==(const Look& o) const {
        return sprite == o.sprite && destination.x == o.destination.x && destination.y == o.destination.y &&
               destination.w == o.destination.w && destination.h == o.destination.h && angle == o.angle &&
               flip == o.flip && r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// Kept beside each enabled sprite renderer.
struct Memo {
    Look last;
    int stillFrames = 0; // frames it has looked the same
    bool inLayer = false;
    Look layered; // how it was drawn into the static layer
};

// Sprites that have kept still for a while are drawn once into a texture the
// size of what they cover and copied from there every frame, as long as they
// keep still and nothing below them moves over them. The floor, the walls
// and the other fittings of the arena are most of a frame's sprites.
struct StaticLayer {
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    std::uint32_t display = 0;
    // The part in use and where its top-left corner sits in layer space.
    SDL_Rect area{};
    int count = 0;
    bool stale = false;
    int framesSinceBuild = 0;
    Color background;
    int frameWidth = 0;
    int frameHeight = 0;
    std::uint64_t builds = 0;
};

// A sprite joins the layer after this many still frames...
constexpr int kStillFramesToJoin = 20;
// ...and the layer is redrawn for newcomers at most this often, or at once
// when one of its own moved.
constexpr int kFramesBetweenJoins = 30;
// Fewer sprites than this are drawn directly.
constexpr int kLeastInLayer = 8;
// Beyond this many moving things below, the rest is drawn directly.
constexpr std::size_t kMostMovingBelow = 64;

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
    std::vector<Memo> memos; // beside `sprites`
    std::vector<RegisteredDrawable> drawables;
    std::uint64_t nextSequence = 1;
    // Kept between frames so a steady frame allocates nothing.
    std::vector<SpriteDraw> spriteDraws;
    std::vector<Drawable*> visibleDrawables;
    std::vector<SortKey> keys;
    std::vector<SDL_FRect> movingBelow;
    std::vector<SDL_FRect> notLayeredBelow;
    std::vector<bool> joins; // by sprite draw
    StaticLayer layer;
    render::StaticLayerStats layerStats;
    WorldRenderer::FrameStats stats;
    bool registered = false;
};

State& GetState() {
    static State state;
    return state;
}

bool g_layerEnabled = true;
bool g_turnedEnabled = true;

class WorldRenderSystem final : public System {
public:
    void Run(SystemPhase) override { WorldRenderer::Render(); }
};
WorldRenderSystem g_system;

// Runs just before the display clears, so the frame starts in the camera's
// background colour. With a camera the world renderer clears the frame
// itself: where the static layer is copied opaque, a clear under it would
// be wasted.
class BackgroundSystem final : public System {
public:
    void Run(SystemPhase) override {
        if (const Camera* camera = Camera::Main()) {
            Display::SetClearColor(camera->BackgroundColor());
            Display::DeferNextClear();
        }
    }
};
BackgroundSystem g_background;
constexpr int kBackgroundOrder = -1000001;

// After everything has drawn, before the frame is shown.
class PicturesAgeSystem final : public System {
public:
    void Run(SystemPhase) override {
        render::PreparedPictures::EndFrame();
        SpritePixels::EndFrame();
    }
};
PicturesAgeSystem g_picturesAge;
constexpr int kPicturesAgeOrder = 999999;

void ForgetAll() {
    State& state = GetState();
    // Components left the lists when they were disabled; anything still here
    // belongs to nothing that survives a reset.
    state.sprites.clear();
    state.memos.clear();
    state.drawables.clear();
    state.layer.count = 0;
    state.stats = {};
}

// The angle of a rotation about z, in degrees counter-clockwise.
float ZAngle(const Quaternion& q) {
    const float rightX = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float rightY = 2.0f * (q.x * q.y + q.w * q.z);
    return std::atan2(rightY, rightX) * kRadiansToDegrees;
}

// The frame's projection, moved by less than half a pixel so that the camera
// sits on a whole pixel: the static layer then lands exactly where its
// sprites would have been drawn.
struct FrameView {
    CameraProjection projection;
    bool layerable = false;
    SDL_FPoint offset{}; // layer space to the frame, whole pixels
};

FrameView ViewOf(const Camera& camera) {
    FrameView view;
    view.projection = camera.Projection();
    CameraProjection& p = view.projection;
    view.layerable = p.toCameraX.x == 1.0f && p.toCameraX.y == 0.0f && p.toCameraY.x == 0.0f &&
                     p.toCameraY.y == 1.0f && p.toCameraZ.z == 1.0f;
    const float ppu = p.PixelsPerUnit();
    if (!view.layerable || !(ppu > 0.0f)) {
        view.layerable = false;
        return view;
    }
    const float x = std::round(p.pixelWidth * 0.5f - p.position.x * ppu);
    const float y = std::round(p.pixelHeight * 0.5f + p.position.y * ppu);
    p.position.x = (p.pixelWidth * 0.5f - x) / ppu;
    p.position.y = (y - p.pixelHeight * 0.5f) / ppu;
    view.offset = {x, y};
    return view;
}

// Works out where the sprite lands; false when the camera cannot see it.
bool PlaceSprite(const SpriteRenderer& renderer, const FrameView& view, SpriteDraw& out) {
    const CameraProjection& projection = view.projection;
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
    const Vector3 position = transform.Position();
    // On the camera's plane everything moves with the camera as one picture.
    out.layerable = view.layerable && position.z == 0.0f;
    Vector2 at;
    if (out.layerable) {
        const Vector2 inLayer{position.x * pixelsPerUnit, -position.y * pixelsPerUnit};
        out.layerDestination = {inLayer.x - pivotX * width, inLayer.y - (1.0f - pivotY) * height, width, height};
        at = {inLayer.x + view.offset.x, inLayer.y + view.offset.y};
    } else {
        out.layerDestination = {};
        at = projection.CameraToRender(cameraSpace);
    }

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
    if (out.layerable) {
        out.destination = {out.layerDestination.x + view.offset.x, out.layerDestination.y + view.offset.y, width,
                           height};
    } else {
        out.destination = {at.x - pivotX * width, at.y - (1.0f - pivotY) * height, width, height};
    }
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
    const SDL_Surface* pixels = SpritePixels::SurfaceToPrepare(*draw.sprite);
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
    request.smooth = true; // as the sprite's own texture samples
    const bool upright = Upright(draw);
    if (!upright && !g_turnedEnabled) {
        SDL_Texture* texture = render::PreparedPictures::Get(request);
        if (texture == nullptr) {
            return false;
        }
        const SDL_FRect at{draw.destination.x, draw.destination.y, static_cast<float>(request.width),
                           static_cast<float>(request.height)};
        render::Paint::CopyEx(renderer, texture, nullptr, at, draw.angle, &draw.center, SDL_FLIP_NONE);
        return true;
    }
    if (!upright) {
        // Turned to the nearest of the steps fine enough for its size, so
        // that a turning sprite comes back to pictures already made.
        const float reachX = std::max(draw.center.x, draw.destination.w - draw.center.x);
        const float reachY = std::max(draw.center.y, draw.destination.h - draw.center.y);
        request.turns = render::TurnStepsFor(std::sqrt(reachX * reachX + reachY * reachY));
        const double turns = std::remainder(draw.angle, 360.0) / 360.0 * request.turns;
        request.turn = static_cast<int>(std::lround(turns));
        request.center = draw.center;
    }
    SDL_Texture* texture = render::PreparedPictures::Get(request);
    if (texture == nullptr) {
        return false;
    }
    SDL_Rect at{static_cast<int>(std::floor(draw.destination.x)),
                static_cast<int>(std::floor(draw.destination.y)), request.width, request.height};
    if (request.turn % std::max(1, request.turns) != 0) {
        const render::TurnedFrame frame = render::FrameOfTurn(request);
        const float pivotX = draw.destination.x + draw.center.x;
        const float pivotY = draw.destination.y + draw.center.y;
        at = {static_cast<int>(std::floor(pivotX + frame.x + 0.5f)),
              static_cast<int>(std::floor(pivotY + frame.y + 0.5f)), frame.width, frame.height};
    }
    render::Paint::Copy(renderer, texture, nullptr, at);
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
        render::Paint::Copy(renderer, texture, nullptr, draw.destination);
    } else {
        render::Paint::CopyEx(renderer, texture, nullptr, draw.destination, draw.angle, &draw.center, draw.flip);
    }
}


bool Overlaps(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool OverlapsAny(const std::vector<SDL_FRect>& boxes, const SDL_FRect& box) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const SDL_FRect& other) { return Overlaps(other, box); });
}

// The box that holds the sprite at any angle about its pivot.
SDL_FRect Reach(const SDL_FRect& destination, const SDL_FPoint& center) {
    const float x = std::max(center.x, destination.w - center.x);
    const float y = std::max(center.y, destination.h - center.y);
    const float r = std::sqrt(x * x + y * y) + 1.0f;
    return {destination.x + center.x - r, destination.y + center.y - r, 2.0f * r, 2.0f * r};
}

// Where a drawable may draw on the frame; all of it when it does not say.
SDL_FRect FrameBox(const Drawable& drawable, const CameraProjection& projection) {
    const std::optional<Rect> bounds = drawable.WorldBounds();
    if (!bounds) {
        return {-1e9f, -1e9f, 2e9f, 2e9f};
    }
    const Vector2 a = projection.WorldToRender({bounds->XMin(), bounds->YMin(), 0.0f});
    const Vector2 b = projection.WorldToRender({bounds->XMax(), bounds->YMax(), 0.0f});
    return {std::min(a.x, b.x) - 1.0f, std::min(a.y, b.y) - 1.0f, std::abs(b.x - a.x) + 2.0f,
            std::abs(b.y - a.y) + 2.0f};
}

// The window's own pixel format when the renderer can draw into it: the
// software renderer then copies the layer onto the frame row by row, without
// converting a pixel.
Uint32 LayerFormat(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const Uint32 window = Display::Window() != nullptr ? SDL_GetWindowPixelFormat(Display::Window())
                                                       : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == window) {
            return window;
        }
    }
    return info.num_texture_formats > 0 ? info.texture_formats[0]
                                        : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

// Fills what the layer's copy leaves of the frame with the background, as
// the display's clear would have.
void ClearAround(SDL_Renderer* renderer, const SDL_Rect& covered, const Color& background) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const int left = std::clamp(covered.x, 0, width);
    const int right = std::clamp(covered.x + covered.w, 0, width);
    const int top = std::clamp(covered.y, 0, height);
    const int bottom = std::clamp(covered.y + covered.h, 0, height);
    SDL_Rect bands[4];
    int count = 0;
    const auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) {
            bands[count++] = {x, y, w, h};
        }
    };
    if (left >= right || top >= bottom) {
        add(0, 0, width, height);
    } else {
        add(0, 0, width, top);
        add(0, bottom, width, height - bottom);
        add(0, top, left, bottom - top);
        add(right, top, width - right, bottom - top);
    }
    if (count == 0) {
        return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, background.R8(), background.G8(), background.B8(), 255);
    render::Paint::Fill(renderer, bands, count);
    SDL_SetRenderDrawBlendMode(renderer, mode);
}

void ClearFrame(SDL_Renderer* renderer, const Color& background) {
    SDL_SetRenderDrawColor(renderer, background.R8(), background.G8(), background.B8(), 255);
    render::Paint::Clear(renderer);
}

void DropLayerTexture(StaticLayer& layer) {
    if (layer.texture != nullptr && layer.display == render::CurrentDisplayId()) {
        render::Paint::Forget(layer.texture);
        SDL_DestroyTexture(layer.texture);
    }
    layer.texture = nullptr;
    layer.textureWidth = 0;
    layer.textureHeight = 0;
    layer.count = 0;
}

void LeaveLayer(State& state) {
    for (Memo& memo : state.memos) {
        memo.inLayer = false;
    }
    state.layer.count = 0;
    state.layer.stale = false;
}

// Draws the sprites that may join into the layer's texture; false (and an
// empty layer) when they cover too much or the texture cannot be had.
bool BuildLayer(State& state, SDL_Renderer* renderer, const FrameView& view, const Color& background) {
    StaticLayer& layer = state.layer;
    LeaveLayer(state);
    float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    int joining = 0;
    for (const SortKey& key : state.keys) {
        if ((key.index & kDrawableBit) != 0 || !state.joins[key.index]) {
            continue;
        }
        const SpriteDraw& draw = state.spriteDraws[key.index];
        const SDL_FRect box = Reach(draw.layerDestination, draw.center);
        xMin = std::min(xMin, box.x);
        yMin = std::min(yMin, box.y);
        xMax = std::max(xMax, box.x + box.w);
        yMax = std::max(yMax, box.y + box.h);
        joining++;
    }
    const int width = view.projection.pixelWidth;
    const int height = view.projection.pixelHeight;
    const SDL_Rect area{static_cast<int>(std::floor(xMin)), static_cast<int>(std::floor(yMin)),
                        static_cast<int>(std::ceil(xMax) - std::floor(xMin)),
                        static_cast<int>(std::ceil(yMax) - std::floor(yMin))};
    // A layer far larger than the frame costs more memory than it saves time.
    if (joining < kLeastInLayer || area.w <= 0 || area.h <= 0 || area.w > 2 * width || area.h > 2 * height) {
        return false;
    }
    if (layer.display != render::CurrentDisplayId()) {
        layer.texture = nullptr; // went with the display that made it
        layer.textureWidth = layer.textureHeight = 0;
        layer.display = render::CurrentDisplayId();
    }
    if (layer.texture == nullptr || layer.textureWidth < area.w || layer.textureHeight < area.h) {
        DropLayerTexture(layer);
        const Uint32 format = LayerFormat(renderer);
        layer.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, area.w, area.h);
        if (layer.texture == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
        layer.textureWidth = area.w;
        layer.textureHeight = area.h;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, layer.texture) != 0) {
        return false;
    }
    SDL_SetRenderDrawColor(renderer, background.R8(), background.G8(), background.B8(), 255);
    SDL_RenderClear(renderer);
    for (const SortKey& key : state.keys) {
        if ((key.index & kDrawableBit) != 0 || !state.joins[key.index]) {
            continue;
        }
        SpriteDraw draw = state.spriteDraws[key.index];
        draw.destination = {draw.layerDestination.x - static_cast<float>(area.x),
                            draw.layerDestination.y - static_cast<float>(area.y), draw.layerDestination.w,
                            draw.layerDestination.h};
        DrawSprite(renderer, draw);
        Memo& memo = state.memos[draw.memo];
        memo.inLayer = true;
        memo.layered = Look::Of(draw);
    }
    SDL_SetRenderTarget(renderer, previous);
    render::Paint::Changed(layer.texture);
    layer.area = area;
    layer.count = joining;
    layer.framesSinceBuild = 0;
    layer.background = background;
    layer.frameWidth = width;
    layer.frameHeight = height;
    layer.builds++;
    return true;
}

// Decides which sprites come from the static layer this frame, redrawing it
// when one of its own moved or enough newcomers have kept still. A sprite
// may be in it only while nothing drawn before it and not in it overlaps it.
bool UseLayer(State& state, SDL_Renderer* renderer, const FrameView& view, const Color& background) {
    StaticLayer& layer = state.layer;
    layer.framesSinceBuild++;
    if (!view.layerable || SDL_RenderTargetSupported(renderer) != SDL_TRUE) {
        LeaveLayer(state);
        return false;
    }
    bool valid = layer.count > 0 && !layer.stale && layer.display == render::CurrentDisplayId() &&
                 layer.frameWidth == view.projection.pixelWidth &&
                 layer.frameHeight == view.projection.pixelHeight && layer.background == background;
    state.joins.assign(state.spriteDraws.size(), false);
    state.movingBelow.clear();
    state.notLayeredBelow.clear();
    int newcomers = 0;
    int joining = 0;
    for (const SortKey& key : state.keys) {
        SDL_FRect box;
        if ((key.index & kDrawableBit) != 0) {
            box = FrameBox(*state.visibleDrawables[key.index & ~kDrawableBit], view.projection);
            state.notLayeredBelow.push_back(box);
            state.movingBelow.push_back(box);
            continue;
        }
        const SpriteDraw& draw = state.spriteDraws[key.index];
        const Memo& memo = state.memos[draw.memo];
        box = Reach(draw.destination, draw.center);
        if (memo.inLayer) {
            valid = valid && draw.layerable && memo.layered == Look::Of(draw) &&
                    !OverlapsAny(state.notLayeredBelow, box);
        } else {
            state.notLayeredBelow.push_back(box);
        }
        const bool joins = draw.layerable && memo.stillFrames >= kStillFramesToJoin &&
                           state.movingBelow.size() <= kMostMovingBelow && !OverlapsAny(state.movingBelow, box);
        if (joins) {
            state.joins[key.index] = true;
            joining++;
            newcomers += memo.inLayer ? 0 : 1;
        } else {
            state.movingBelow.push_back(box);
        }
    }
    if (valid && (newcomers == 0 || layer.framesSinceBuild < kFramesBetweenJoins)) {
        return true;
    }
    if (joining >= kLeastInLayer && BuildLayer(state, renderer, view, background)) {
        return true;
    }
    LeaveLayer(state);
    return false;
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
        state.memos.emplace_back();
    }
    static void Remove(SpriteRenderer& renderer) {
        State& state = GetState();
        const int index = renderer._renderListIndex;
        if (index < 0 || index >= static_cast<int>(state.sprites.size()) ||
            state.sprites[index] != &renderer) {
            renderer._renderListIndex = -1;
            return;
        }
        if (state.memos[index].inLayer) {
            state.layer.stale = true; // it is in the picture and must leave it
        }
        // Drawing order comes from the sequence, so the list order is free to change.
        SpriteRenderer* last = state.sprites.back();
        state.sprites[index] = last;
        state.memos[index] = state.memos.back();
        last->_renderListIndex = index;
        state.sprites.pop_back();
        state.memos.pop_back();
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
    render::Paint::EnsureRegistered();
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
    const bool mustClear = Display::TakeDeferredClear();
    if (renderer == nullptr || camera == nullptr) {
        if (mustClear && renderer != nullptr) {
            ClearFrame(renderer, camera != nullptr ? camera->BackgroundColor() : Color::Black());
        }
        return;
    }
    const FrameView view = ViewOf(*camera);
    const CameraProjection& projection = view.projection;

    state.spriteDraws.clear();
    state.visibleDrawables.clear();
    state.keys.clear();
    for (std::size_t i = 0; i < state.sprites.size(); ++i) {
        const SpriteRenderer* sprite = state.sprites[i];
        Memo& memo = state.memos[i];
        SpriteDraw draw;
        if (!PlaceSprite(*sprite, view, draw)) {
            memo.stillFrames = 0;
            continue;
        }
        draw.memo = static_cast<std::uint32_t>(i);
        const Look look = Look::Of(draw);
        memo.stillFrames = draw.layerable && look == memo.last ? memo.stillFrames + 1 : 0;
        memo.last = look;
        state.keys.push_back({sprite->SortingLayerIndex(), sprite->SortingOrder(), SpriteRenderList::Sequence(*sprite),
                              static_cast<std::uint32_t>(state.spriteDraws.size())});
        state.spriteDraws.push_back(draw);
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
    const Color background = camera->BackgroundColor();
    const std::uint64_t builds = state.layer.builds;
    state.layerStats.fromLayer = 0;
    if (g_layerEnabled && UseLayer(state, renderer, view, background)) {
        const StaticLayer& layer = state.layer;
        const SDL_Rect from{0, 0, layer.area.w, layer.area.h};
        const SDL_Rect to{layer.area.x + static_cast<int>(view.offset.x),
                          layer.area.y + static_cast<int>(view.offset.y), layer.area.w, layer.area.h};
        if (mustClear) {
            ClearAround(renderer, to, background);
        }
        render::Paint::Copy(renderer, layer.texture, &from, to);
        state.layerStats.fromLayer = layer.count;
    } else {
        if (mustClear) {
            ClearFrame(renderer, background);
        }
        if (!g_layerEnabled) {
            LeaveLayer(state);
        }
    }
    state.layerStats.redrawn = state.layer.builds != builds;
    state.layerStats.redraws = static_cast<long long>(state.layer.builds);
    DrawTarget target(renderer);
    for (const SortKey& key : state.keys) {
        if ((key.index & kDrawableBit) == 0) {
            const SpriteDraw& draw = state.spriteDraws[key.index];
            if (!state.memos[draw.memo].inLayer) {
                DrawSprite(renderer, draw);
            }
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

namespace render {

void SetStaticLayerEnabled(bool enabled) {
    g_layerEnabled = enabled;
}

void SetTurnedPicturesEnabled(bool enabled) {
    g_turnedEnabled = enabled;
}

StaticLayerStats LastStaticLayerStats() {
    return GetState().layerStats;
}

} // namespace render

} // namespace engine
