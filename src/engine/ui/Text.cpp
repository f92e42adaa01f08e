/*
 * Lays a string out in its rectangle and hands the pieces to the renderer as tinted quads. Two
 * cached layouts serve it: one wrapped to the rectangle, for drawing, height and line count, and
 * one on unwrapped lines for the preferred width. Each is rebuilt when its text or settings no
 * longer match. Layouts work in raster pixels, so results are divided by the pixels per unit to
 * get back to canvas units.
 */
#include "Text.h"

#include "Canvas.h"
#include "engine/ui/internal/TextLayout.h"
#include "engine/ui/internal/UiRenderer.h"

#include "engine/Reflect.h"

#include <SDL.h>

namespace engine::ui {

void Text::Describe(TypeBuilder<Text>& type) {
    DescribeAlignment();
    DescribeEnum<Overflow>({{Overflow::Overflow, "Overflow"}, {Overflow::Truncate, "Truncate"}});
    type.Field("text", &Text::_text)
        .Field("font", &Text::_font)
        .Field("fontSize", &Text::_fontSize)
        .Field("bold", &Text::_bold)
        .Field("alignment", &Text::_alignment)
        .Field("wrapping", &Text::_wrapping)
        .Field("overflow", &Text::_overflow)
        .Field("richText", &Text::_richText)
        .Field("lineSpacing", &Text::_lineSpacing)
        .Field("overlay", &Text::_overlay);
}
ENGINE_DEFINE_TYPE(Text)

Text::Text() : _layout(std::make_unique<TextLayout>()), _measure(std::make_unique<TextLayout>()) {}
// Defined here because the header only declares TextLayout, and unique_ptr needs the whole type to
// delete it.
Text::~Text() = default;

std::uint64_t Text::RasterCount() { return TextLayout::RasterCount(); }

Font* Text::GetFont() const {
    return _font ? _font.Get() : Font::Default();
}

float Text::CanvasPixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    // Without a canvas one unit counts as one pixel, so the text can still be measured.
    return canvas != nullptr ? canvas->PixelsPerUnit() : 1.0f;
}

namespace {
TextLayout::Settings SettingsFor(const Text& text, float pixelsPerUnit, bool wrap, float width) {
    TextLayout::Settings settings;
    settings.font = text.GetFont();
    settings.fontSize = text.FontSize();
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.bold = text.Bold();
    settings.richText = text.RichText();
    settings.wrap = wrap;
    // The limit is in pixels: 150 units at 2 pixels per unit give 300. Without wrapping it stays
    // 0, so a change of width leaves the settings equal.
    settings.maxWidth = wrap ? std::max(0.0f, width * pixelsPerUnit) : 0.0f;
    settings.lineSpacing = text.LineSpacing();
    return settings;
}
} // namespace

TextLayout& Text::LaidOut(float pixelsPerUnit) const {
    const RectTransform* rect = GetRectTransform();
    const float width = rect != nullptr ? rect->Size().x : 0.0f;
    const TextLayout::Settings settings = SettingsFor(*this, pixelsPerUnit, _wrapping, width);
    // A rebuild frees the old pieces, so references to them last only until the text or settings
    // change. The method can be const because the layout sits behind a pointer.
    if (!_layout->Matches(_text, settings)) {
        _layout->Build(_text, settings);
    }
    return *_layout;
}

float Text::PreferredWidth() const {
    const float ppu = CanvasPixelsPerUnit();
    const TextLayout::Settings settings = SettingsFor(*this, ppu, false, 0.0f);
    // Kept apart from _layout; sharing one would rebuild it each time measuring and drawing took
    // turns.
    if (!_measure->Matches(_text, settings)) {
        _measure->Build(_text, settings);
    }
    return _measure->Width() / ppu;
}

float Text::PreferredHeight() const {
    const float ppu = CanvasPixelsPerUnit();
    return LaidOut(ppu).Height() / ppu;
}

float Text::PreferredSize(RectTransform::Axis axis) const {
    return axis == RectTransform::Axis::Horizontal ? PreferredWidth() : PreferredHeight();
}

int Text::LineCount() const {
    return static_cast<int>(LaidOut(CanvasPixelsPerUnit()).Lines().size());
}

void Text::Draw(UiRenderer& renderer) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || _text.empty()) {
        return;
    }
    // An overlay met in the normal pass is only queued; it gets past this test once the renderer
    // is drawing overlays.
    if (_overlay && !renderer.DrawingOverlays()) {
        renderer.DeferOverlay(*this);
        return;
    }
    const Color color = DrawColor(renderer);
    // A fully transparent text returns before any layout or raster work.
    if (color.a <= 0.0f) {
        return;
    }
    const float ppu = renderer.PixelsPerUnit();
    TextLayout& layout = LaidOut(ppu);
    const Rect area = rect->GetRect();
    const bool clip = _overflow == Overflow::Truncate;
    if (clip) {
        renderer.PushClip(*rect);
    }
    // The free height is shared out by the alignment. In an area 100 high, a layout of 40 pixels
    // at 2 per unit takes 20, leaving 80; a fraction of 0.5 puts its top 40 below the area's.
    const float blockTop = area.YMax() - (area.height - layout.Height() / ppu) * FromTopFraction(_alignment);
    const float horizontal = HorizontalFraction(_alignment);
    for (TextLayout::Piece& piece : layout.Pieces()) {
        const SDL_Surface* pixels = layout.Pixels(piece);
        // Pieces of spaces alone have no surface.
        if (pixels == nullptr) {
            continue;
        }
        const int width = pixels->w;
        const int height = pixels->h;
        const TextLayout::Line& line = layout.Lines()[static_cast<std::size_t>(piece.line)];
        // Uses the line's own width, so each line is aligned by itself.
        const float lineLeft = area.x + (area.width - line.width / ppu) * horizontal;
        const float left = lineLeft + piece.x / ppu;
        // Layout y grows downwards and canvas y upwards, hence the subtraction here and top - h
        // for the quad's lower edge.
        const float top = blockTop - piece.y / ppu;
        const float w = static_cast<float>(width) / ppu;
        const float h = static_cast<float>(height) / ppu;
        Color pieceColor = color;
        if (piece.hasColor) {
            // A tagged colour still fades with the text.
            pieceColor = piece.color;
            pieceColor.a *= color.a;
        }
        renderer.AddQuad({left, top - h, w, h}, {0, 0, 1, 1}, pieceColor);
        // The callback holds references to the layout and the piece, so it must not be run after
        // the layout is rebuilt or cleared.
        renderer.Submit(GetTransform(), pixels, [&layout, &piece] { return layout.Texture(piece); }, false);
    }
    // Has to balance the PushClip above; the loop has no early return that could miss it.
    if (clip) {
        renderer.PopClip();
    }
}

} // namespace engine::ui
