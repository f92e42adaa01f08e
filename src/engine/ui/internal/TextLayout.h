#pragma once
// Internal to the UI module: lines of styled text measured with the font
// library, broken at spaces to fit a width, and rasterised piece by piece in
// white (the colour is applied when drawing, so recolouring a text never
// rasterises it again). Everything is in raster pixels: canvas units times
// the canvas's pixels per unit, so text stays crisp under a canvas scaler.

#include "engine/Color.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace engine::ui {

class Font;

class TextLayout {
public:
    struct Settings {
        const Font* font = nullptr;
        float fontSize = 14.0f;     // canvas units
        float pixelsPerUnit = 1.0f; // raster pixels per canvas unit
        bool bold = false;
        bool richText = true;
        bool wrap = true;
        float maxWidth = 0.0f; // raster pixels; 0: no limit
        float lineSpacing = 1.0f;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    struct Piece {
        std::string text;
        int pixelSize = 1;
        bool bold = false;
        bool hasColor = false;
        Color color;
        float x = 0.0f; // from the line's left
        float y = 0.0f; // of its top, from the top of the block, downwards
        float width = 0.0f;
        float height = 0.0f;
        int line = 0;
        // Raster, made on demand.
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        std::uint32_t textureDisplay = 0;
        bool rasterised = false;
    };

    struct Line {
        float width = 0.0f; // without trailing spaces
        float top = 0.0f;
        float height = 0.0f;
    };

    TextLayout() = default;
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    ~TextLayout();

    // Whether the layout is already of this text with these settings.
    bool Matches(std::string_view text, const Settings& settings) const {
        return _built && _text == text && _settings == settings;
    }
    void Build(std::string_view text, const Settings& settings);

    float Width() const { return _width; }
    float Height() const { return _height; }
    std::vector<Piece>& Pieces() { return _pieces; }
    const std::vector<Line>& Lines() const { return _lines; }

    // The piece's texture on the open display (rasterised on first use); null
    // for blank pieces and without a display.
    SDL_Texture* Texture(Piece& piece);
    // The piece's pixels (ARGB8888, white), rasterised on first use; null for
    // blank pieces.
    const SDL_Surface* Pixels(Piece& piece);
    // Rasterises every piece that is not yet (tests measure with this).
    void RasteriseAll();

    // Pieces rasterised since start, over all layouts (tests and benchmarks).
    static std::uint64_t RasterCount();

private:
    void Clear();
    void Rasterise(Piece& piece);

    std::string _text;
    Settings _settings;
    bool _built = false;
    float _width = 0.0f;
    float _height = 0.0f;
    std::vector<Piece> _pieces;
    std::vector<Line> _lines;
};

} // namespace engine::ui
