#pragma once
// The SDL side of a sprite: its picture in memory (RGBA32) and its texture
// on the open display (made on first use, remade after the display is
// reopened). For the modules that draw sprites and for tests.
//
// A sprite read from a file can make its pixels again, so it holds them only
// while something may read them: not while frames go undrawn (headless runs),
// and not once an accelerated renderer has its texture. Surface() makes them
// again when asked, the same pixels as before. Where the software renderer
// prepares pictures from them, they go once no drawn frame has read them for
// a while, as the pictures made from them do.

#include "engine/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite;

struct SpritePixels {
    // Null before a display exists.
    static SDL_Texture* Texture(const Sprite& sprite);
    // The pixels, made again if they were let go; null for an empty sprite.
    static SDL_Surface* Surface(const Sprite& sprite);
    // The pixels where the renderer prepares pictures from them, else null
    // (draw the texture instead).
    static SDL_Surface* SurfaceToPrepare(const Sprite& sprite);
    // Whether there is a picture to draw, held or not.
    static bool HasPicture(const Sprite& sprite);
    // Whether the pixels are in memory now.
    static bool HoldsPixels(const Sprite& sprite);
    // Bytes of pixels all sprites hold now.
    static std::int64_t HeldBytes();
    // How to make the pixels again from their file; lets them go at once
    // while frames are not being drawn.
    static void SetRemake(Sprite& sprite, std::function<SDL_Surface*()> remake);
    // Ages the pixels read for pictures: runs once per drawn frame, after
    // everything has drawn.
    static void EndFrame();
    // A sprite over an already decoded picture, which it takes over.
    static std::unique_ptr<Sprite> FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot);
    // Takes over a decoded or rendered picture and gives it back as RGBA32, the
    // one layout our drawing code reads (null when it was null or cannot convert).
    static SDL_Surface* ToRgba(SDL_Surface* surface);
};

} // namespace engine
