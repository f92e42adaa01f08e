#pragma once
// Reads Sprite assets from .svg and .png files under the data path, with the
// optional "<file>.json" beside them. Registered with Assets by
// RegisterRenderTypes(); code loads sprites through Assets::Load<Sprite>().

#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SpriteLoader {
public:
    // Throws DataError naming the file when it cannot be read or decoded.
    static std::unique_ptr<Sprite> Load(const std::string& relativePath);

    // The size an SVG document asks for, in CSS pixels (width and height, or
    // its view box); nothing when it gives none the loader understands.
    static std::optional<Vector2> SvgIntrinsicSize(std::string_view document);
};

} // namespace engine
