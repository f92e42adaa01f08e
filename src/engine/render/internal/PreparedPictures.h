#pragma once
// Internal to the render module and the modules that draw: pictures made
// ready for the software renderer. Its copies are fast only when nothing has
// to be done per pixel but the blend: a copy that scales costs about six
// times a plain one, a tinted copy seven, and a picture in another channel
// order than the window half again. So a region of a sprite's pixels is
// scaled to the exact size it is drawn at, tinted and mirrored as asked, and
// kept as a texture in the window's channel order; drawing it is a plain
// copy. Turned sprites are kept the same way, one picture per step of
// angle, instead of SDL turning them again every frame. Pictures unused for
// a while are let go.
//
// Only the software renderer wants them: an accelerated one scales, tints
// and converts for free, so Get() answers null there and callers draw the
// usual way.
//
// A source is known by an id the cache writes into the surface's user data
// on first use, so a new surface at a freed one's address is never taken for
// it; pictures of freed surfaces simply age out.

#include <SDL.h>

#include <cstdint>

namespace engine::render {

struct PictureRequest {
    // RGBA32 or ARGB8888 pixels (a sprite's surface, a rendered text) and the
    // part of them to show.
    const SDL_Surface* source = nullptr;
    SDL_Rect region{};
    // The size it is drawn at, in pixels.
    int width = 0;
    int height = 0;
    // Multiplies the pixels, as a texture's colour and alpha modulation would.
    SDL_Color tint{255, 255, 255, 255};
    bool flipX = false;
    bool flipY = false;
    // Bilinear sampling rather than the nearest pixel, as the source's own
    // texture is drawn (sprites are smooth, rendered text is not).
    bool smooth = false;
    // Turned clockwise by `turn` of `turns` equal steps of a full turn about
    // `center` (pixels from the top-left of the unturned picture), always
    // sampled smoothly. The picture is then the box around the turned one;
    // FrameOfTurn says where it lies.
    int turn = 0;
    int turns = 0;
    SDL_FPoint center{};
};

// A turned picture's top-left corner from its centre of turning and its
// size. Drawn at the centre's position plus this corner, rounded, its pixel
// grid lines up with the unturned picture's at right angles.
struct TurnedFrame {
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
};
TurnedFrame FrameOfTurn(const PictureRequest& request);

// Steps of a full turn fine enough that no point of a picture that reaches
// `reach` pixels from its centre of turning lands more than half a pixel
// from where the exact angle puts it; a multiple of four, so right angles
// are exact.
int TurnStepsFor(float reach);

namespace PreparedPictures {

// Whether pictures are made for the display's renderer.
bool Wanted();
// The texture for the request on the open display, made now if needed; null
// when not wanted, for an empty request, or when the texture cannot be made.
SDL_Texture* Get(const PictureRequest& request);
// Ages the pictures: those not asked for in many frames are let go, and the
// oldest go first when they hold more memory than allowed. Runs once per
// drawn frame (the world renderer's system does it).
void EndFrame();
// Lets go of everything.
void Clear();
// What the pictures may hold after EndFrame, apart from those drawn in the
// frame just ended: the window's pixels, at least 8 MB.
std::int64_t BudgetBytes();

struct Stats {
    int pictures = 0;
    std::int64_t bytes = 0;
    // Made since the last Clear.
    std::int64_t made = 0;
};
Stats CurrentStats();

} // namespace PreparedPictures

} // namespace engine::render
