#pragma once
// A picture loaded from an SVG or PNG file under the data path, rasterised
// once at load. World size = pixel size / pixels per unit; the pivot (0..1 of
// the picture, from the bottom-left) is the point placed at the transform.
// Optional settings sit beside the file in "<file>.json":
//   { "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t] }

#include "engine/Assets.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

#include <cstdint>
#include <memory>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Sprite : public Asset {
    ENGINE_TYPE(Sprite, Asset)
public:
    ~Sprite() override;

    // The texture on the display's renderer; null before a display exists.
    SDL_Texture* Texture() const;
    // The picture in memory (always there: tests read pixels from it).
    SDL_Surface* Surface() const { return _surface; }
    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 WorldSize() const { return {_pixelWidth / _pixelsPerUnit, _pixelHeight / _pixelsPerUnit}; }
    // Border in pixels for nine-slice drawing (left, bottom, right, top).
    Rect Border() const { return _border; }

    // For loaders and tests: a sprite over an already decoded picture (takes ownership).
    static std::unique_ptr<Sprite> FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot);

private:
    friend class SpriteLoader;
    SDL_Surface* _surface = nullptr;
    mutable SDL_Texture* _texture = nullptr;
    // The display the texture belongs to (0: none).
    mutable std::uint32_t _textureDisplay = 0;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    float _pixelsPerUnit = 100.0f;
    Vector2 _pivot{0.5f, 0.5f};
    Rect _border;
};

} // namespace engine
