#include "engine/render/internal/PreparedPictures.h"

#include "engine/render/internal/DisplayId.h"
#include "engine/render/internal/Paint.h"

#include "engine/Display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine::render {

namespace {

// A picture not drawn for this many frames goes (two seconds at 60 frames a second).
constexpr std::uint32_t kFramesKept = 120;
// Above the budget the least recently drawn pictures go first. A frame
// draws a few megabytes of them (4 MB in a busy game at 1920 × 1080); what
// grows the cache is art whose size is animated, a new picture every frame
// that is rarely asked for again, and sprites that keep turning, which come
// back to their turned pictures only if those are still there. One window's
// worth of pixels keeps the windowed game at 1920 × 1080 under 80 MB; two
// would keep more turned pictures (the busy arena makes 11 pictures a frame
// with one window, 8.4 with two, 6.7 with 48 MB) for ~8 MB more. A small
// window still gets the floor.
constexpr std::int64_t kBudgetFloorBytes = 8ll << 20;
constexpr std::int64_t kBudgetWindows = 1;
// Slots of the table; more pictures than half of it are never kept.
constexpr std::size_t kSlots = 4096;
constexpr std::size_t kMaxPictures = kSlots / 2;

struct Key {
    std::uintptr_t source = 0;
    SDL_Rect region{};
    int width = 0;
    int height = 0;
    std::uint32_t tint = 0;
    std::uint8_t flags = 0;
    std::int32_t turn = 0;
    std::int32_t turns = 0;
    // The centre of turning in 1/64 pixels.
    std::int32_t centerX = 0;
    std::int32_t centerY = 0;

    bool operator==(const Key& other) const {
        return source == other.source && region.x == other.region.x && region.y == other.region.y &&
               region.w == other.region.w && region.h == other.region.h && width == other.width &&
               height == other.height && tint == other.tint && flags == other.flags && turn == other.turn &&
               turns == other.turns && centerX == other.centerX && centerY == other.centerY;
    }
};

constexpr double kFullTurn = 6.283185307179586;

struct Slot {
    Key key;
    SDL_Texture* texture = nullptr; // null: the slot is free
    std::int64_t bytes = 0;
    std::uint32_t lastUsed = 0;
};

struct State {
    std::array<Slot, kSlots> slots{};
    std::uintptr_t nextSourceId = 1;
    std::uint32_t frame = 1;
    std::uint32_t display = 0;
    PreparedPictures::Stats stats;
};

State& GetState() {
    static State state;
    return state;
}

std::size_t Hash(const Key& key) {
    std::uint64_t h = static_cast<std::uint64_t>(key.source) * 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t part :
         {static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.region.x)) << 32 |
              static_cast<std::uint32_t>(key.region.y),
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.region.w)) << 32 |
              static_cast<std::uint32_t>(key.region.h),
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.width)) << 32 |
              static_cast<std::uint32_t>(key.height),
          static_cast<std::uint64_t>(key.tint) << 8 | key.flags,
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.turn)) << 32 |
              static_cast<std::uint32_t>(key.turns),
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.centerX)) << 32 |
              static_cast<std::uint32_t>(key.centerY)}) {
        h = (h ^ part) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h) & (kSlots - 1);
}

// Frees the slot and shifts later members of its run back, so lookups need no
// markers for removed slots.
void Remove(State& state, std::size_t index) {
    Slot& slot = state.slots[index];
    if (slot.texture != nullptr && state.display == CurrentDisplayId()) {
        Paint::Forget(slot.texture);
        SDL_DestroyTexture(slot.texture);
    }
    state.stats.pictures--;
    state.stats.bytes -= slot.bytes;
    slot = Slot{};
    std::size_t hole = index;
    for (std::size_t next = (hole + 1) & (kSlots - 1); state.slots[next].texture != nullptr;
         next = (next + 1) & (kSlots - 1)) {
        const std::size_t home = Hash(state.slots[next].key);
        // The member may move into the hole only if its home is not between the hole and it.
        const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            state.slots[hole] = state.slots[next];
            state.slots[next] = Slot{};
            hole = next;
        }
    }
}

void DropAll(State& state) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& slot = state.slots[i];
        if (slot.texture != nullptr && state.display == CurrentDisplayId()) {
            Paint::Forget(slot.texture);
            SDL_DestroyTexture(slot.texture);
        }
        slot = Slot{};
    }
    state.stats = {};
}

inline std::uint32_t Modulate(std::uint32_t value, std::uint32_t by) {
    return value * by / 255u;
}

// Where red, green, blue and alpha sit in a source pixel's bytes.
struct Channels {
    int r, g, b, a;
};
constexpr Channels kRgba32{0, 1, 2, 3};
constexpr Channels kArgb8888{2, 1, 0, 3}; // as laid out in memory on a little-endian machine

Channels ChannelsOf(const SDL_Surface& surface) {
    return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ? kArgb8888 : kRgba32;
}

// Source channel values to one ARGB8888 pixel, tinted.
inline std::uint32_t Pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                           const SDL_Color& tint) {
    return Modulate(a, tint.a) << 24 | Modulate(r, tint.r) << 16 | Modulate(g, tint.g) << 8 | Modulate(b, tint.b);
}

// The nearest source pixel, sampled from the middle of each target pixel in
// 16.16 fixed point, as the software renderer's own scaling copy does, so a
// prepared picture shows exactly the pixels a scaled copy would.
void FillNearest(const PictureRequest& request, std::uint32_t* out, int pitch) {
    const SDL_Surface& source = *request.source;
    const Channels c = ChannelsOf(source);
    const SDL_Rect& region = request.region;
    const std::int64_t stepX = (static_cast<std::int64_t>(region.w) << 16) / request.width;
    const std::int64_t stepY = (static_cast<std::int64_t>(region.h) << 16) / request.height;
    for (int y = 0; y < request.height; ++y) {
        int sy = static_cast<int>((stepY / 2 + y * stepY) >> 16);
        sy = std::min(sy, region.h - 1);
        if (request.flipY) {
            sy = region.h - 1 - sy;
        }
        const auto* row =
            static_cast<const std::uint8_t*>(source.pixels) + static_cast<std::ptrdiff_t>(region.y + sy) * source.pitch;
        std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < request.width; ++x) {
            int sx = static_cast<int>((stepX / 2 + x * stepX) >> 16);
            sx = std::min(sx, region.w - 1);
            if (request.flipX) {
                sx = region.w - 1 - sx;
            }
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(region.x + sx) * 4;
            target[x] = Pixel(p[c.r], p[c.g], p[c.b], p[c.a], request.tint);
        }
    }
}

// Bilinear: each target pixel's middle mapped into the region, between the
// four pixels around it.
void FillSmooth(const PictureRequest& request, std::uint32_t* out, int pitch) {
    const SDL_Surface& source = *request.source;
    const Channels c = ChannelsOf(source);
    const SDL_Rect& region = request.region;
    const float scaleX = static_cast<float>(region.w) / static_cast<float>(request.width);
    const float scaleY = static_cast<float>(region.h) / static_cast<float>(request.height);
    auto at = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(source.pixels) +
               static_cast<std::ptrdiff_t>(region.y + y) * source.pitch + static_cast<std::ptrdiff_t>(region.x + x) * 4;
    };
    for (int y = 0; y < request.height; ++y) {
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * scaleY - 0.5f, 0.0f,
                                    static_cast<float>(region.h - 1));
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, region.h - 1);
        const auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(y0)) * 256.0f);
        const int row = request.flipY ? request.height - 1 - y : y;
        std::uint32_t* target = out + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int x = 0; x < request.width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * scaleX - 0.5f, 0.0f,
                                        static_cast<float>(region.w - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, region.w - 1);
            const auto wx = static_cast<std::uint32_t>((fx - static_cast<float>(x0)) * 256.0f);
            const std::uint8_t* topLeft = at(x0, y0);
            const std::uint8_t* topRight = at(x1, y0);
            const std::uint8_t* bottomLeft = at(x0, y1);
            const std::uint8_t* bottomRight = at(x1, y1);
            std::uint32_t channel[4];
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t top = topLeft[k] * (256 - wx) + topRight[k] * wx;
                const std::uint32_t bottom = bottomLeft[k] * (256 - wx) + bottomRight[k] * wx;
                channel[k] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
            }
            const int column = request.flipX ? request.width - 1 - x : x;
            target[column] = Pixel(channel[c.r], channel[c.g], channel[c.b], channel[c.a], request.tint);
        }
    }
}

bool Turned(const PictureRequest& request) {
    return request.turns > 0 && request.turn % request.turns != 0;
}

inline std::uint32_t Load(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The four bytes of a pixel in 16-bit lanes: bytes 0, 2, 1, 3 from the lowest lane up.
inline std::uint64_t Spread(std::uint32_t p) {
    return static_cast<std::uint64_t>(p & 0x00FF00FFu) | static_cast<std::uint64_t>(p & 0xFF00FF00u) << 24;
}

// Each byte of four pixels mixed by weights out of 256, across then down,
// rounded: for every byte (a * (256 - wx) + b * wx) * (256 - wy) +
// (c * (256 - wx) + d * wx) * wy + 32768, shifted down by 16. Two bytes share
// each multiplication and no lane carries into the next. Bytes 0 and 1 come
// back in the low bits of `low` and of its upper half, bytes 2 and 3 in `high`.
struct Mixed {
    std::uint64_t low;
    std::uint64_t high;
};
inline Mixed Bilinear(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t wx,
                      std::uint32_t wy) {
    constexpr std::uint64_t kLanes = 0x0000FFFF0000FFFFull;
    constexpr std::uint64_t kHalf = 0x0000800000008000ull;
    constexpr std::uint64_t kBytes = 0x000000FF000000FFull;
    const std::uint64_t ix = 256 - wx;
    const std::uint64_t iy = 256 - wy;
    const std::uint64_t upper = Spread(a) * ix + Spread(b) * wx;
    const std::uint64_t lower = Spread(c) * ix + Spread(d) * wx;
    return {(((upper & kLanes) * iy + (lower & kLanes) * wy + kHalf) >> 16) & kBytes,
            ((((upper >> 16) & kLanes) * iy + ((lower >> 16) & kLanes) * wy + kHalf) >> 16) & kBytes};
}

// Each pixel's middle turned back onto the unturned picture at its drawn
// size and sampled there as the upright smooth picture is (bilinear, edges
// held); a pixel the picture's edge crosses keeps the part of it inside, so
// the turned edges are smooth and right angles come out exact. Positions
// step along each row in 16.16 fixed point. Made for each source layout,
// mirroring and tint, so the loop does only what the picture needs.
template <bool kArgbSource, bool kFlipX, bool kFlipY, bool kTinted>
void FillTurnedAs(const PictureRequest& request, const TurnedFrame& frame, std::uint32_t* out, int pitch) {
    const SDL_Surface& source = *request.source;
    const SDL_Rect& region = request.region;
    const double angle = kFullTurn * static_cast<double>(request.turn) / static_cast<double>(request.turns);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const double firstX = frame.x + 0.5;
    const double firstY = frame.y + 0.5;
    // Where a frame pixel's middle lies on the unturned picture, in its pixels.
    const double originX = firstX * cosine + firstY * sine + request.center.x;
    const double originY = -firstX * sine + firstY * cosine + request.center.y;
    constexpr double kOne = 65536.0;
    const auto fixed = [](double v) { return static_cast<std::int32_t>(std::lround(v * kOne)); };
    const std::int32_t rowX = fixed(cosine);
    const std::int32_t rowY = fixed(-sine);
    const std::int32_t width = request.width << 16;
    const std::int32_t height = request.height << 16;
    const std::int32_t half = 1 << 15;
    // Source pixels per drawn pixel, in 16.16.
    const std::int64_t toSourceX = (static_cast<std::int64_t>(region.w) << 16) / request.width;
    const std::int64_t toSourceY = (static_cast<std::int64_t>(region.h) << 16) / request.height;
    const std::int64_t lastX = static_cast<std::int64_t>(region.w - 1) << 16;
    const std::int64_t lastY = static_cast<std::int64_t>(region.h - 1) << 16;
    const auto* pixels = static_cast<const std::uint8_t*>(source.pixels) +
                         static_cast<std::ptrdiff_t>(region.y) * source.pitch +
                         static_cast<std::ptrdiff_t>(region.x) * 4;
    const int pitchBytes = source.pitch;
    const int lastColumn = region.w - 1;
    const int lastRow = region.h - 1;
    const SDL_Color tint = request.tint;
    // How much of a pixel whose middle is at `v` lies between 0 and `size`, 0..256.
    const auto cover = [half](std::int32_t v, std::int32_t size) {
        const std::int32_t inside = std::min(v, size - v) + half;
        return static_cast<std::uint32_t>(std::clamp(inside >> 8, 0, 256));
    };
    // Square blocks rather than whole rows: a turned row runs across the
    // source's rows, and a block's source pixels stay in the cache.
    constexpr int kBlock = 32;
    for (int blockY = 0; blockY < frame.height; blockY += kBlock) {
        for (int blockX = 0; blockX < frame.width; blockX += kBlock) {
            const int endY = std::min(frame.height, blockY + kBlock);
            const int endX = std::min(frame.width, blockX + kBlock);
            for (int y = blockY; y < endY; ++y) {
                std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * pitch;
                std::int32_t qx = fixed(originX + y * sine) + blockX * rowX;
                std::int32_t qy = fixed(originY + y * cosine) + blockX * rowY;
                for (int x = blockX; x < endX; ++x, qx += rowX, qy += rowY) {
                    const std::uint32_t coverage = cover(qx, width) * cover(qy, height);
                    if (coverage == 0) {
                        target[x] = 0;
                        continue;
                    }
                    const std::int32_t mx = kFlipX ? width - qx : qx;
                    const std::int32_t my = kFlipY ? height - qy : qy;
                    const std::int64_t fx = std::clamp((mx * toSourceX >> 16) - half, std::int64_t{0}, lastX);
                    const std::int64_t fy = std::clamp((my * toSourceY >> 16) - half, std::int64_t{0}, lastY);
                    const int x0 = static_cast<int>(fx >> 16);
                    const int y0 = static_cast<int>(fy >> 16);
                    const int x1 = std::min(x0 + 1, lastColumn);
                    const int y1 = std::min(y0 + 1, lastRow);
                    const auto wx = static_cast<std::uint32_t>(fx >> 8) & 0xFF;
                    const auto wy = static_cast<std::uint32_t>(fy >> 8) & 0xFF;
                    const std::uint8_t* top = pixels + static_cast<std::ptrdiff_t>(y0) * pitchBytes;
                    const std::uint8_t* bottom = pixels + static_cast<std::ptrdiff_t>(y1) * pitchBytes;
                    const std::uint32_t topLeft = Load(top + x0 * 4);
                    const std::uint32_t topRight = Load(top + x1 * 4);
                    const std::uint32_t bottomLeft = Load(bottom + x0 * 4);
                    const std::uint32_t bottomRight = Load(bottom + x1 * 4);
                    // Clear art (the inside of a ring, the space around a blade) stays clear.
                    if ((topLeft | topRight | bottomLeft | bottomRight) >> 24 == 0) {
                        target[x] = 0;
                        continue;
                    }
                    const Mixed mixed = Bilinear(topLeft, topRight, bottomLeft, bottomRight, wx, wy);
                    const auto byte0 = static_cast<std::uint32_t>(mixed.low & 0xFF);
                    const auto byte1 = static_cast<std::uint32_t>(mixed.low >> 32);
                    const auto byte2 = static_cast<std::uint32_t>(mixed.high & 0xFF);
                    // 256 * 256 is the whole pixel.
                    const std::uint32_t alpha = (static_cast<std::uint32_t>(mixed.high >> 32) * coverage + 32768) >> 16;
                    const std::uint32_t red = kArgbSource ? byte2 : byte0;
                    const std::uint32_t blue = kArgbSource ? byte0 : byte2;
                    target[x] = kTinted ? Pixel(red, byte1, blue, alpha, tint)
                                        : alpha << 24 | red << 16 | byte1 << 8 | blue;
                }
            }
        }
    }
}

void FillTurned(const PictureRequest& request, const TurnedFrame& frame, std::uint32_t* out, int pitch) {
    using Fill = void (*)(const PictureRequest&, const TurnedFrame&, std::uint32_t*, int);
    static constexpr Fill kFills[16] = {
        FillTurnedAs<false, false, false, false>, FillTurnedAs<false, false, false, true>,
        FillTurnedAs<false, false, true, false>,  FillTurnedAs<false, false, true, true>,
        FillTurnedAs<false, true, false, false>,  FillTurnedAs<false, true, false, true>,
        FillTurnedAs<false, true, true, false>,   FillTurnedAs<false, true, true, true>,
        FillTurnedAs<true, false, false, false>,  FillTurnedAs<true, false, false, true>,
        FillTurnedAs<true, false, true, false>,   FillTurnedAs<true, false, true, true>,
        FillTurnedAs<true, true, false, false>,   FillTurnedAs<true, true, false, true>,
        FillTurnedAs<true, true, true, false>,    FillTurnedAs<true, true, true, true>,
    };
    const SDL_Color& t = request.tint;
    const bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
    const bool argb = request.source->format->format == SDL_PIXELFORMAT_ARGB8888;
    kFills[(argb ? 8 : 0) | (request.flipX ? 4 : 0) | (request.flipY ? 2 : 0) | (tinted ? 1 : 0)](request, frame, out,
                                                                                                 pitch);
}

SDL_Texture* Make(const PictureRequest& request) {
    SDL_Renderer* renderer = Display::Renderer();
    const bool turned = Turned(request);
    const TurnedFrame frame = turned ? FrameOfTurn(request) : TurnedFrame{};
    const int pictureWidth = turned ? frame.width : request.width;
    const int pictureHeight = turned ? frame.height : request.height;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             pictureWidth, pictureHeight);
    if (texture == nullptr) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    auto* out = static_cast<std::uint32_t*>(pixels);
    if (turned) {
        FillTurned(request, frame, out, pitch / 4);
    } else if (request.smooth) {
        FillSmooth(request, out, pitch / 4);
    } else {
        FillNearest(request, out, pitch / 4);
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Only a turned copy samples it again; it should look as the source would.
    SDL_SetTextureScaleMode(texture, request.smooth || turned ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
}

bool Usable(const PictureRequest& request) {
    const SDL_Surface* source = request.source;
    const SDL_Rect& r = request.region;
    return source != nullptr && source->pixels != nullptr &&
           (source->format->format == SDL_PIXELFORMAT_RGBA32 ||
            source->format->format == SDL_PIXELFORMAT_ARGB8888) &&
           request.width > 0 && request.height > 0 && r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 &&
           r.x + r.w <= source->w && r.y + r.h <= source->h && request.turns >= 0;
}

} // namespace

TurnedFrame FrameOfTurn(const PictureRequest& request) {
    TurnedFrame frame;
    if (!Turned(request)) {
        frame.x = -request.center.x;
        frame.y = -request.center.y;
        frame.width = request.width;
        frame.height = request.height;
        return frame;
    }
    const double angle = kFullTurn * static_cast<double>(request.turn) / static_cast<double>(request.turns);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    double xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    for (const auto& [cornerX, cornerY] :
         {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
        const double x = cornerX * request.width - request.center.x;
        const double y = cornerY * request.height - request.center.y;
        const double turnedX = cosine * x - sine * y;
        const double turnedY = sine * x + cosine * y;
        xMin = std::min(xMin, turnedX);
        yMin = std::min(yMin, turnedY);
        xMax = std::max(xMax, turnedX);
        yMax = std::max(yMax, turnedY);
    }
    // Right angles land within rounding of whole pixels; a pixel of margin
    // all round holds the smoothed edge.
    const auto snap = [](double v) { return std::abs(v - std::round(v)) < 1e-3 ? std::round(v) : v; };
    xMin = snap(xMin);
    yMin = snap(yMin);
    xMax = snap(xMax);
    yMax = snap(yMax);
    frame.x = static_cast<float>(xMin) - 1.0f;
    frame.y = static_cast<float>(yMin) - 1.0f;
    frame.width = static_cast<int>(std::ceil(xMax - xMin)) + 2;
    frame.height = static_cast<int>(std::ceil(yMax - yMin)) + 2;
    return frame;
}

int TurnStepsFor(float reach) {
    constexpr int kMostSteps = 4096;
    const double circumference = kFullTurn * std::max(1.0f, reach);
    const int steps = 4 * static_cast<int>(std::ceil(circumference / 4.0));
    return std::clamp(steps, 8, kMostSteps);
}

namespace PreparedPictures {

bool Wanted() {
    return Display::Renderer() != nullptr && Display::RendererName() == "software";
}

SDL_Texture* Get(const PictureRequest& request) {
    if (!Wanted() || !Usable(request)) {
        return nullptr;
    }
    State& state = GetState();
    const std::uint32_t display = CurrentDisplayId();
    if (state.display != display) {
        // The textures of a closed display went with its renderer.
        for (Slot& slot : state.slots) {
            slot = Slot{};
        }
        state.stats = {};
        state.display = display;
    }
    // The id lives in the surface's user data, which nothing else of ours uses.
    auto* source = const_cast<SDL_Surface*>(request.source);
    if (source->userdata == nullptr) {
        source->userdata = reinterpret_cast<void*>(state.nextSourceId++);
    }
    Key key;
    key.source = reinterpret_cast<std::uintptr_t>(source->userdata);
    key.region = request.region;
    key.width = request.width;
    key.height = request.height;
    key.tint = static_cast<std::uint32_t>(request.tint.r) << 24 | static_cast<std::uint32_t>(request.tint.g) << 16 |
               static_cast<std::uint32_t>(request.tint.b) << 8 | request.tint.a;
    key.flags = static_cast<std::uint8_t>((request.flipX ? 1 : 0) | (request.flipY ? 2 : 0) |
                                          (request.smooth ? 4 : 0));
    if (Turned(request)) {
        key.turns = request.turns;
        key.turn = ((request.turn % request.turns) + request.turns) % request.turns;
        key.centerX = static_cast<std::int32_t>(std::lround(request.center.x * 64.0f));
        key.centerY = static_cast<std::int32_t>(std::lround(request.center.y * 64.0f));
    }
    std::size_t index = Hash(key);
    while (state.slots[index].texture != nullptr) {
        Slot& slot = state.slots[index];
        if (slot.key == key) {
            slot.lastUsed = state.frame;
            return slot.texture;
        }
        index = (index + 1) & (kSlots - 1);
    }
    if (static_cast<std::size_t>(state.stats.pictures) >= kMaxPictures) {
        return nullptr;
    }
    SDL_Texture* texture = Make(request);
    if (texture == nullptr) {
        return nullptr;
    }
    Slot& slot = state.slots[index];
    slot.key = key;
    slot.texture = texture;
    int pictureWidth = 0;
    int pictureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &pictureWidth, &pictureHeight);
    slot.bytes = static_cast<std::int64_t>(pictureWidth) * pictureHeight * 4;
    slot.lastUsed = state.frame;
    state.stats.pictures++;
    state.stats.bytes += slot.bytes;
    state.stats.made++;
    return texture;
}

void EndFrame() {
    State& state = GetState();
    state.frame++;
    if (state.stats.pictures == 0) {
        return;
    }
    for (std::size_t i = 0; i < kSlots;) {
        const Slot& slot = state.slots[i];
        if (slot.texture != nullptr && state.frame - slot.lastUsed > kFramesKept) {
            Remove(state, i);
        } else {
            ++i;
        }
    }
    const std::int64_t budget = BudgetBytes();
    while (state.stats.bytes > budget) {
        std::size_t oldest = kSlots;
        for (std::size_t i = 0; i < kSlots; ++i) {
            const Slot& slot = state.slots[i];
            // This frame's pictures stay: they are being drawn.
            if (slot.texture != nullptr && slot.lastUsed != state.frame - 1 &&
                (oldest == kSlots || slot.lastUsed < state.slots[oldest].lastUsed)) {
                oldest = i;
            }
        }
        if (oldest == kSlots) {
            break;
        }
        Remove(state, oldest);
    }
}

void Clear() {
    DropAll(GetState());
}

std::int64_t BudgetBytes() {
    const std::int64_t frameBytes = static_cast<std::int64_t>(Display::Width()) * Display::Height() * 4;
    return std::max(kBudgetFloorBytes, kBudgetWindows * frameBytes);
}

Stats CurrentStats() {
    return GetState().stats;
}

} // namespace PreparedPictures

} // namespace engine::render
