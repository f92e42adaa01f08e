/*
 * Breaks text into lines of styled pieces, measured in raster pixels, and turns pieces into
 * surfaces and textures on demand. Build parses the text into runs, splits them into tokens,
 * measures these and feeds them to a LineBuilder, which appends to the layout's pieces and lines.
 * Rasterising waits until Pixels, Texture or RasteriseAll asks for it. A piece's surface and
 * texture belong to the layout, and Clear, which Build runs first, releases them.
 */
#include "engine/ui/internal/TextLayout.h"
#include "engine/render/internal/DisplayId.h"
#include "engine/render/internal/Paint.h"

#include "Font.h"

#include "engine/Display.h"
#include "engine/Host.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Shared by all layouts; blank pieces do not count.
std::uint64_t g_rasterCount = 0;

constexpr int kLargestPixelSize = 1000;

using render::CurrentDisplayId;

// One for each run of the text; tokens refer to it by index.
struct Style {
    TTF_Font* face = nullptr;
    int pixelSize = 1;
    bool bold = false;
    bool hasColor = false;
    Color color;
};

enum class TokenKind { Word, Space, Newline };

// The width is 0 until Build has measured the token. LineBuilder also uses this type for its
// merged chunks, whose width stays 0.
struct Token {
    TokenKind kind;
    std::size_t style;
    std::string text;
    float width = 0.0f;
};

float Measure(TTF_Font* face, const std::string& text) {
    int w = 0;
    int h = 0;
    // Text that cannot be measured takes no room.
    if (face == nullptr || text.empty() || TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    return static_cast<float>(w);
}

// Steps over one UTF-8 character: bytes of the form 10xxxxxx continue the one before. For a letter
// stored as C3 A9, index 0 leads to 2. It moves at least one byte, so loops over it end even on
// malformed text.
std::size_t NextCodePoint(const std::string& text, std::size_t i) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        ++i;
    }
    return i;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits a run into words, stretches of spaces and line breaks: "a  b" and a newline give Word,
// Space, Word, Newline. Carriage returns are dropped, so CRLF makes one break. One inside a word
// leaves two Word tokens, which Build joins again.
void Tokenise(const std::string& text, std::size_t style, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            out.push_back({TokenKind::Newline, style, {}, 0.0f});
            ++i;
            continue;
        }
        const bool space = IsSpace(c);
        std::size_t end = i;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r' && IsSpace(text[end]) == space) {
            ++end;
        }
        std::string part = text.substr(i, end - i);
        // A tab becomes a single space, since the trimming in Finish and the blank test in
        // Rasterise look only for ' '.
        if (space) {
            std::replace(part.begin(), part.end(), '\t', ' ');
        }
        out.push_back({space ? TokenKind::Space : TokenKind::Word, style, std::move(part), 0.0f});
        i = end;
    }
}

// Builds lines out of measured chunks.
class LineBuilder {
public:
    LineBuilder(const std::vector<Style>& styles, const Style& base, float lineSpacing,
                std::vector<TextLayout::Piece>& pieces, std::vector<TextLayout::Line>& lines)
        : _styles(styles), _base(base), _lineSpacing(lineSpacing), _pieces(pieces), _lines(lines) {}

    float X() const { return _x; }
    bool HasWords() const { return _hasWords; }

    void Add(std::size_t style, const std::string& text, float width, bool word) {
        // Neighbours in one style are merged, so "Hello", " " and "world" become one piece with
        // one surface and one texture.
        if (!_chunks.empty() && _chunks.back().style == style) {
            _chunks.back().text += text;
        } else {
            _chunks.push_back({TokenKind::Word, style, text, 0.0f});
        }
        _x += width;
        _hasWords = _hasWords || word;
    }

    // Turns the chunks gathered so far into pieces of one line, then starts the next line below
    // it. Called with no chunks, it makes an empty line.
    void Finish() {
        TextLayout::Line line;
        line.top = _top;
        int ascent = 0;
        int skip = 0;
        for (const Token& chunk : _chunks) {
            // Taken before the trimming below, so trailing spaces in a larger font still add to
            // the line's height.
            ascent = std::max(ascent, TTF_FontAscent(_styles[chunk.style].face));
            skip = std::max(skip, TTF_FontLineSkip(_styles[chunk.style].face));
        }
        // A blank line gets the height of the base font; otherwise "a\n\nb" would show no gap.
        if (_chunks.empty() && _base.face != nullptr) {
            ascent = TTF_FontAscent(_base.face);
            skip = TTF_FontLineSkip(_base.face);
        }
        // Trailing spaces take no room: they would push right-aligned text off its edge.
        while (!_chunks.empty()) {
            std::string& text = _chunks.back().text;
            // For a chunk of spaces alone the search gives npos, and npos + 1 wraps to 0, so all
            // of it is erased and the loop goes on to the chunk before.
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) {
                break;
            }
            _chunks.pop_back();
        }
        float x = 0.0f;
        for (Token& chunk : _chunks) {
            const Style& style = _styles[chunk.style];
            TextLayout::Piece piece;
            piece.pixelSize = style.pixelSize;
            piece.bold = style.bold;
            piece.hasColor = style.hasColor;
            piece.color = style.color;
            // Measured afresh, because the merged and trimmed text can differ in width from the
            // sum of its tokens.
            piece.width = Measure(style.face, chunk.text);
            piece.height = static_cast<float>(TTF_FontHeight(style.face));
            piece.x = x;
            // Puts all pieces of the line on one baseline: with ascents of 20 and 12, the smaller
            // piece starts 8 pixels lower.
            piece.y = _top + static_cast<float>(ascent - TTF_FontAscent(style.face));
            piece.line = static_cast<int>(_lines.size());
            piece.text = std::move(chunk.text);
            x += piece.width;
            _pieces.push_back(std::move(piece));
        }
        line.width = x;
        // Spacing scales the distance to the next line: a skip of 20 at 1.5 moves it down 30.
        line.height = static_cast<float>(skip) * _lineSpacing;
        _top += line.height;
        _lines.push_back(line);
        _chunks.clear();
        _x = 0.0f;
        _hasWords = false;
    }

private:
    const std::vector<Style>& _styles;
    const Style& _base;
    float _lineSpacing;
    std::vector<TextLayout::Piece>& _pieces;
    std::vector<TextLayout::Line>& _lines;
    std::vector<Token> _chunks;
    // The sum of the widths added so far, used to decide on breaks; the final line width comes
    // from Finish.
    float _x = 0.0f;
    float _top = 0.0f;
    bool _hasWords = false;
};

// The width of the coloured run that begins with the word at `first`, with
// the word glued to its end ("phrase?"); 0 when no coloured run begins there.
float ColouredPhraseWidth(const std::vector<Token>& tokens, const std::vector<Style>& styles, std::size_t first) {
    const std::size_t style = tokens[first].style;
    // A word later in the run gives 0, so the phrase is considered just once, at its start.
    if (!styles[style].hasColor || (first > 0 && tokens[first - 1].style == style)) {
        return 0.0f;
    }
    float width = 0.0f;
    float toLastWord = 0.0f;
    std::size_t t = first;
    for (; t < tokens.size() && tokens[t].style == style && tokens[t].kind != TokenKind::Newline; ++t) {
        width += tokens[t].width;
        if (tokens[t].kind == TokenKind::Word) {
            toLastWord = width;
        }
    }
    // The two are equal when the run ends in a word, so a word right after it belongs to the
    // phrase. With widths 30, 5 and 40 and a following "?" of 6, the result is 81. After a
    // trailing space nothing is glued on.
    if (toLastWord == width) {
        for (; t < tokens.size() && tokens[t].kind == TokenKind::Word; ++t) {
            toLastWord += tokens[t].width;
        }
    }
    return toLastWord;
}

} // namespace

TextLayout::~TextLayout() {
    Clear();
}

std::uint64_t TextLayout::RasterCount() {
    return g_rasterCount;
}

void TextLayout::Clear() {
    const std::uint32_t display = CurrentDisplayId();
    for (Piece& piece : _pieces) {
        // SDL frees textures along with their renderer, so a pointer made on another display may
        // already be dead and is not touched. Surfaces do not depend on a display and are freed in
        // either case.
        if (piece.texture != nullptr && piece.textureDisplay == display) {
            render::Paint::Forget(piece.texture);
            SDL_DestroyTexture(piece.texture);
        }
        if (piece.surface != nullptr) {
            SDL_FreeSurface(piece.surface);
        }
    }
    _pieces.clear();
    _lines.clear();
    _width = 0.0f;
    _height = 0.0f;
    _built = false;
}

void TextLayout::Build(std::string_view text, const Settings& settings) {
    Clear();
    _text = std::string(text);
    _settings = settings;
    // Set before the early returns, so an empty text or a missing font still counts as built, with
    // no lines and zero size.
    _built = true;
    if (settings.font == nullptr || text.empty()) {
        return;
    }
    const float ppu = settings.pixelsPerUnit > 0.0f ? settings.pixelsPerUnit : 1.0f;
    // A size from data can be anything; past a thousand pixels a line would
    // only exhaust memory, so the raster stops growing there.
    auto pixelSize = [&](float size) {
        // A size of 14 at 1.5 pixels per unit gives 21, one of 900 at 2 stops at 1000, and one of
        // 0 becomes 1. The inner cap keeps huge sizes within what lround can return.
        return std::clamp(static_cast<int>(std::lround(std::min(size * ppu, 1.0e6f))), 1, kLargestPixelSize);
    };

    Style base;
    base.pixelSize = pixelSize(settings.fontSize);
    base.bold = settings.bold;
    base.face = settings.font->Face(base.pixelSize, base.bold);
    if (base.face == nullptr) {
        return;
    }

    const std::vector<RichText::Run> runs = settings.richText ? RichText::Parse(text) : RichText::Plain(text);
    std::vector<Style> styles;
    std::vector<Token> tokens;
    styles.reserve(runs.size());
    for (const RichText::Run& run : runs) {
        Style style;
        style.pixelSize = run.size > 0.0f ? pixelSize(run.size) : base.pixelSize;
        // A run can add bold but not take it away from a text that is bold as a whole.
        style.bold = settings.bold || run.bold;
        style.hasColor = run.hasColor;
        style.color = run.color;
        style.face = settings.font->Face(style.pixelSize, style.bold);
        if (style.face == nullptr) {
            style.face = base.face;
        }
        // styles.size() is the index this style gets from the push_back that follows.
        Tokenise(run.text, styles.size(), tokens);
        styles.push_back(style);
    }
    for (Token& token : tokens) {
        token.width = Measure(styles[token.style].face, token.text);
    }

    // Without a positive width the text is not wrapped, instead of being broken after each letter.
    const bool wrap = settings.wrap && settings.maxWidth > 0.0f;
    // Half a pixel of slack, so a box sized to the text's own width keeps it on one line.
    const float limit = settings.maxWidth + 0.5f;
    LineBuilder line(styles, base, settings.lineSpacing, _pieces, _lines);
    // Spaces wait here until it is known whether the next word stays on the line. The pointers
    // stay valid because tokens no longer grows.
    std::vector<const Token*> pendingSpaces;
    std::size_t i = 0;
    while (i < tokens.size()) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Newline) {
            // Spaces waiting before a line break are dropped with it.
            line.Finish();
            pendingSpaces.clear();
            ++i;
            continue;
        }
        if (token.kind == TokenKind::Space) {
            pendingSpaces.push_back(&token);
            ++i;
            continue;
        }
        // A word may span several runs ("ab<b>cd</b>").
        std::size_t end = i;
        float wordWidth = 0.0f;
        while (end < tokens.size() && tokens[end].kind == TokenKind::Word) {
            wordWidth += tokens[end].width;
            ++end;
        }
        float spaceWidth = 0.0f;
        for (const Token* space : pendingSpaces) {
            spaceWidth += space->width;
        }
        // A coloured phrase ("exit <#…>the game</color>?") reads as one: when
        // it would be split and fits on a line of its own, it starts one.
        const float phraseWidth = wrap ? ColouredPhraseWidth(tokens, styles, i) : 0.0f;
        // With a limit of 100.5, X at 60, a space of 5 and a phrase of 75, the sum of 140 is too
        // wide, so the phrase moves down whole even if its first word would have fitted. A phrase
        // no wider than the word is left to the plain rule below, and HasWords avoids ending a
        // line that has no word yet.
        if (phraseWidth > wordWidth && phraseWidth <= limit && line.HasWords() &&
            line.X() + spaceWidth + phraseWidth > limit) {
            line.Finish();
        } else if (wrap && line.HasWords() && line.X() + spaceWidth + wordWidth > limit) {
            line.Finish(); // the spaces at the break go
        } else {
            for (const Token* space : pendingSpaces) {
                line.Add(space->style, space->text, space->width, false);
            }
        }
        pendingSpaces.clear();
        // Reached only when the line has no word yet, since the tests above would otherwise have
        // ended it.
        if (wrap && line.X() + wordWidth > limit) {
            // Longer than a whole line: break between letters, at least one per line.
            for (std::size_t t = i; t < end; ++t) {
                const Token& part = tokens[t];
                const Style& style = styles[part.style];
                for (std::size_t c = 0; c < part.text.size();) {
                    const std::size_t next = NextCodePoint(part.text, c);
                    const std::string letter = part.text.substr(c, next - c);
                    const float width = Measure(style.face, letter);
                    // With letters 10 wide and a limit of 25.5, "abcde" becomes "ab", "cd" and
                    // "e".
                    if (line.HasWords() && line.X() + width > limit) {
                        line.Finish();
                    }
                    line.Add(part.style, letter, width, true);
                    c = next;
                }
            }
        } else {
            for (std::size_t t = i; t < end; ++t) {
                line.Add(tokens[t].style, tokens[t].text, tokens[t].width, true);
            }
        }
        i = end;
    }
    // Finish trims these again, but their font still counts towards the last line's height.
    for (const Token* space : pendingSpaces) {
        line.Add(space->style, space->text, space->width, false);
    }
    // The last line has no break of its own to end it; a text that ends in a newline thus gets an
    // empty line after it.
    line.Finish();

    for (const Line& l : _lines) {
        _width = std::max(_width, l.width);
        // Each line starts where the one before ended, so the last one sets the height.
        _height = l.top + l.height;
    }
}

void TextLayout::Rasterise(Piece& piece) {
    // Set before the attempt, so a blank or failed piece is not tried again each frame.
    piece.rasterised = true;
    if (piece.text.find_first_not_of(' ') == std::string::npos || _settings.font == nullptr) {
        return;
    }
    TTF_Font* face = _settings.font->Face(piece.pixelSize, piece.bold);
    if (face == nullptr) {
        return;
    }
    // Rendered in white, so the quad's colour alone decides how it looks and a colour change needs
    // no new raster. The piece keeps the surface until Clear.
    piece.surface = TTF_RenderUTF8_Blended(face, piece.text.c_str(), SDL_Color{255, 255, 255, 255});
    g_rasterCount++;
}

// Does the raster work ahead of drawing; textures are still made in Texture.
void TextLayout::RasteriseAll() {
    for (Piece& piece : _pieces) {
        if (!piece.rasterised) {
            Rasterise(piece);
        }
    }
}

const SDL_Surface* TextLayout::Pixels(Piece& piece) {
    if (!piece.rasterised) {
        Rasterise(piece);
    }
    return piece.surface;
}

SDL_Texture* TextLayout::Texture(Piece& piece) {
    const std::uint32_t display = CurrentDisplayId();
    if (piece.texture != nullptr && piece.textureDisplay == display) {
        return piece.texture;
    }
    // A texture from another display is let go, not destroyed, for the same reason as in Clear.
    // The surface is kept, so the new texture needs no second raster.
    piece.texture = nullptr;
    piece.textureDisplay = 0;
    if (!piece.rasterised) {
        Rasterise(piece);
    }
    if (display == 0 || piece.surface == nullptr) {
        return nullptr;
    }
    piece.texture = SDL_CreateTextureFromSurface(Display::Renderer(), piece.surface);
    // The display is noted only on success; after a failure the pointer stays null and the next
    // call tries again.
    if (piece.texture != nullptr) {
        SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
        piece.textureDisplay = display;
    }
    return piece.texture;
}

} // namespace engine::ui
