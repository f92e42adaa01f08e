#pragma once
// A picture loaded from an SVG or PNG file under the data path, rasterised
// once at load. World size = pixel size / pixels per unit; the pivot (0..1 of
// the picture, from the bottom-left) is the point placed at the transform.
// Optional settings sit beside the file in "<file>.json":
//   { "pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [l, b, r, t] }

#include "engine/Assets.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

#include <memory>

namespace engine {

// The pixels and the texture behind a sprite, for the modules that draw
// (engine/render/internal/SpritePixels.h).
struct SpritePixels;

class Sprite : public Asset {
    ENGINE_TYPE(Sprite, Asset)
public:
    Sprite();
    ~Sprite() override;

    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 WorldSize() const { return {_pixelWidth / _pixelsPerUnit, _pixelHeight / _pixelsPerUnit}; }
    // Border in pixels for nine-slice drawing (left, bottom, right, top).
    Rect Border() const { return _border; }

private:
    friend class SpriteLoader;
    friend struct SpritePixels;
    // The decoded picture, its texture, and how to decode it again.
    struct Picture;
    std::unique_ptr<Picture> _picture;
    int _pixelWidth = 0;
    int _pixelHeight = 0;
    float _pixelsPerUnit = 100.0f;
    Vector2 _pivot{0.5f, 0.5f};
    Rect _border;
};

} // namespace engine
