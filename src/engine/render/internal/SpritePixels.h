#pragma once
// The SDL side of a sprite: its picture in memory (RGBA32, always there) and
// its texture on the open display (made on first use, remade after the
// display is reopened). For the modules that draw sprites and for tests.

#include "engine/Vector.h"

#include <memory>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite;

struct SpritePixels {
    // Null before a display exists.
    static SDL_Texture* Texture(const Sprite& sprite);
    static SDL_Surface* Surface(const Sprite& sprite);
    // A sprite over an already decoded picture, which it takes over.
    static std::unique_ptr<Sprite> FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot);
    // Takes over a decoded or rendered picture and gives it back as RGBA32, the
    // one layout our drawing code reads (null when it was null or cannot convert).
    static SDL_Surface* ToRgba(SDL_Surface* surface);
};

} // namespace engine
