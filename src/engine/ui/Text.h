#pragma once
// A text in its rectangle, in a TrueType font (DejaVu Sans unless `font` is
// set), with the rich-text tags of RichText.h unless richText is off.
// fontSize is in canvas units; the text is rasterised at the canvas's pixel
// density, so it stays sharp on any screen. With wrapping it breaks lines at
// spaces (within a word only when the word is longer than the line); without,
// only at line breaks. The block of lines sits in the rectangle by
// `alignment`. overflow Truncate clips the text to its rectangle; Overflow
// lets it run past. An overlay text is drawn after every canvas, over
// everything else.
//
// Rasterised pieces are kept until the text, its font, size or width change,
// so steady frames draw from textures made earlier; colour changes (tweens)
// never rasterise again.

#include "engine/Assets.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::ui {

class TextLayout;

class Text : public Graphic {
    ENGINE_TYPE(Text, Graphic)
public:
    Text();
    ~Text() override;

    enum class Overflow { Overflow, Truncate };

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) {
        if (text != _text) {
            _text = std::move(text);
            MarkLayoutChanged(*this);
        }
    }
    // The font set on the text; the default font when none is.
    Font* GetFont() const;
    void SetFont(Font* font) {
        _font = AssetRef<Font>(font);
        MarkLayoutChanged(*this);
    }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { Relayout(_fontSize, size); }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { Relayout(_bold, bold); }
    Alignment GetAlignment() const { return _alignment; }
    void SetAlignment(Alignment alignment) { _alignment = alignment; }
    bool Wrapping() const { return _wrapping; }
    void SetWrapping(bool wrapping) { Relayout(_wrapping, wrapping); }
    Overflow GetOverflow() const { return _overflow; }
    void SetOverflow(Overflow overflow) { _overflow = overflow; }
    bool RichText() const { return _richText; }
    void SetRichText(bool richText) { Relayout(_richText, richText); }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing) { Relayout(_lineSpacing, spacing); }
    bool Overlay() const { return _overlay; }
    void SetOverlay(bool overlay) { _overlay = overlay; }

    // In canvas units: the width of the text on one line (as wide as its
    // longest line), and its height when wrapped in its rectangle's width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    float PreferredSize(RectTransform::Axis axis) const override;
    // Lines as laid out in the current rectangle.
    int LineCount() const;

    void Draw(UiRenderer& renderer) override;

    // Text pieces rasterised since start (tests and benchmarks).
    static std::uint64_t RasterCount();

private:
    // Sets a value the text's size depends on; a change is marked for layout.
    template <class T> void Relayout(T& field, T value) {
        if (field != value) {
            field = value;
            MarkLayoutChanged(*this);
        }
    }
    float CanvasPixelsPerUnit() const;
    TextLayout& LaidOut(float pixelsPerUnit) const;

    std::string _text;
    AssetRef<Font> _font;
    float _fontSize = 14.0f;
    bool _bold = false;
    Alignment _alignment = Alignment::UpperLeft;
    bool _wrapping = true;
    Overflow _overflow = Overflow::Overflow;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    bool _overlay = false;

    // Laid out in the rectangle, and on one line for the preferred width.
    std::unique_ptr<TextLayout> _layout;
    std::unique_ptr<TextLayout> _measure;
};

} // namespace engine::ui
