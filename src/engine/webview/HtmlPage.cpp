/*
 * Turns HTML source into a picture drawn on the CPU: litehtml parses and lays out the page, and
 * the Painter below answers its callbacks for fonts, images and drawing. Parse refuses sources
 * that would hang the parser or exhaust memory, Layout fixes the viewport and parses again when
 * the scale changes, and Render paints the viewport into a surface that becomes a sprite. The
 * pointer calls look links up on the laid-out page, so Layout has to run before them and before
 * Render. Callers speak in CSS pixels; the scale turns these into raster pixels at drawing time.
 * Images come from data URLs alone.
 */
#include "engine/webview/HtmlPage.h"

#include "engine/webview/internal/MasterStyle.h"

#include "engine/crypto/Encoding.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gumbo.h>
#include <litehtml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace engine::webview {

namespace {

// Longest side, in pixels, of a picture as declared, as decoded and as drawn. At four bytes a
// pixel a full 4096 by 4096 picture takes 64 MiB.
constexpr int kMaxImageSide = 4096;
// Table layout measures each cell more than once, so its work multiplies with
// every table inside a table (about 2.5 times per level here): 12 levels take
// a tenth of a second, 20 over a minute, on the main thread. A banner needs
// two or three at most; a page past these limits is not laid out at all.
constexpr int kMaxTableNesting = 6;
// Counted from the root at depth 0, so an element at depth 64 still passes and one at 65 refuses
// the page.
constexpr int kMaxElementDepth = 64;
// The table grid is built while the page is parsed, one entry per spanned
// column, from spans read with atoi: a span past int range wraps and the grid
// is indexed out of bounds; a span of a billion asks for gigabytes. Browsers
// stop at these spans per cell; the page's total bounds the grid itself.
constexpr long long kMaxColumnSpan = 1000;
constexpr long long kMaxRowSpan = 65534;
constexpr long long kMaxSpannedColumns = 1 << 16;
// CSS pixels.
constexpr int kMaxFontSize = 160;

// The layout strips a style sheet's comments by erasing from each "/*" to
// the "*/" after it, counting the length in unsigned arithmetic: an
// unterminated comment starting at the second character erases nothing and
// is found again forever. This runs the same erasing to find that case.
bool StripsCommentsForever(std::string text) {
    // Works on its own copy, since the loop erases from the text as it goes.
    std::string::size_type start = text.find("/*");
    while (start != std::string::npos) {
        const std::string::size_type end = text.find("*/", start + 2);
        // With no closing mark `end` is npos and the sum wraps to 1 - start. A comment at 0 gives
        // 1, which erases just the slash; one at 1 gives 0, the endless case; one at 2 or later
        // wraps to a huge length, and erase then cuts to the end of the text. The arithmetic has
        // to stay unsigned and unguarded to mirror the layout's own.
        const std::string::size_type length = end - start + 2;
        if (length == 0) {
            return true;
        }
        // Each pass that gets here removes at least one character, so this loop ends even where
        // the one it imitates would not.
        text.erase(start, length);
        start = text.find("/*");
    }
    return false;
}

// The text of everything inside the node, in page order.
std::string TextWithin(const GumboNode& node) {
    std::string text;
    // An explicit stack instead of recursion, so deeply nested markup cannot use up the call
    // stack.
    std::vector<const GumboNode*> pending{&node};
    while (!pending.empty()) {
        const GumboNode* next = pending.back();
        pending.pop_back();
        if (next->type == GUMBO_NODE_ELEMENT) {
            const GumboVector& children = next->v.element.children;
            // Pushed last to first, because the stack hands back the newest entry: the first child
            // is then read first and the text keeps its page order.
            for (unsigned int i = children.length; i > 0; --i) {
                pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
            }
        } else if (next->type != GUMBO_NODE_COMMENT && next->type != GUMBO_NODE_DOCUMENT) {
            text += next->v.text.text;
        }
    }
    return text;
}

// Read with the same parser the page is laid out from, so the attribute
// values are the ones the grid will see (entities decoded, names lowercased)
// and the style text the one the layout reads.
bool UnfitToParse(std::string_view html) {
    // The tree belongs to this function until gumbo_destroy_output. That is why the checks below
    // leave the loop with a break instead of returning.
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    long long columns = 0;
    bool unfit = false;
    std::vector<const GumboNode*> pending{output->root};
    while (!pending.empty() && !unfit) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT) {
            continue;
        }
        const GumboElement& element = node->v.element;
        if (element.tag == GUMBO_TAG_STYLE) {
            // A style element's text can be spread over child nodes, so it is joined before the
            // check: a comment mark's position counts from the start of the whole text.
            if (StripsCommentsForever(TextWithin(*node))) {
                unfit = true;
                break;
            }
        }
        // A missing attribute or one without digits reads as 0. strtoll stops at the largest long
        // long instead of wrapping, so a number of thirty digits still compares as over the limit.
        const auto span = [&](const char* name) -> long long {
            const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
            return attribute == nullptr ? 0 : std::strtoll(attribute->value, nullptr, 10);
        };
        const long long columnSpan = span("colspan");
        if (columnSpan > kMaxColumnSpan || span("rowspan") > kMaxRowSpan) {
            unfit = true;
            break;
        }
        // A negative span adds nothing, so it cannot lower the total and make room for others.
        // Elements of any tag are counted: 65 spans of 1000 make 65000 and pass, a 66th makes
        // 66000 and goes over 65536.
        columns += std::max(0LL, columnSpan);
        unfit = columns > kMaxSpannedColumns;
        for (unsigned int i = 0; i < element.children.length; ++i) {
            pending.push_back(static_cast<const GumboNode*>(element.children.data[i]));
        }
    }
    // Reached on every way out of the loop, refused or not.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return unfit;
}

// Walks litehtml's own tree and not gumbo's, because what counts as a table is the computed
// display: a div styled as a table costs as much as a table element. Must run before the first
// render, which is where the expensive cell measuring happens.
bool NestsTooDeep(const litehtml::element::ptr& root) {
    struct Entry {
        litehtml::element::ptr element;
        int depth;
        int tables;
    };
    std::vector<Entry> pending{{root, 0, 0}};
    while (!pending.empty()) {
        Entry entry = std::move(pending.back());
        pending.pop_back();
        const litehtml::style_display display = entry.element->get_display();
        // The count includes the element itself, so six tables inside one another pass and the
        // seventh is refused. Siblings do not add up, since each entry carries the count of its
        // own ancestors.
        const int tables =
            entry.tables + (display == litehtml::display_table || display == litehtml::display_inline_table ? 1 : 0);
        if (entry.depth > kMaxElementDepth || tables > kMaxTableNesting) {
            return true;
        }
        const auto count = static_cast<int>(entry.element->get_children_count());
        for (int i = 0; i < count; ++i) {
            pending.push_back({entry.element->get_child(i), entry.depth + 1, tables});
        }
    }
    return false;
}

// The context with the master style sheet, loaded on first use and shared by every page. Documents
// are created against it, so it has to outlive them; being static, it does for pages destroyed
// before the program exits.
litehtml::context& Context() {
    static litehtml::context* context = [] {
        static litehtml::context instance;
        instance.load_master_stylesheet(kMasterStyle);
        return &instance;
    }();
    return *context;
}

// Page coordinates come from the page's own numbers (a border two billion
// pixels wide is one attribute away); past this they are off any raster we
// draw, and clamped there they stay clear of int overflow.
constexpr double kFarPixel = 1 << 24;

// Makes a coordinate fit for conversion to int: NaN becomes 0 and infinities land on the limit. At
// 16777216 either way, adding a picture's width or a border to the result stays far inside int
// range.
double Near(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, -kFarPixel, kFarPixel);
}
// Floor for left and top edges and ceil for right and bottom ones give a box that covers each
// pixel it touches; RoundPixel is for sizes and positions that need the nearest pixel.
int FloorPixel(double v) { return static_cast<int>(std::floor(Near(v))); }
int CeilPixel(double v) { return static_cast<int>(std::ceil(Near(v))); }
int RoundPixel(double v) { return static_cast<int>(std::lround(Near(v))); }

// Straight alpha, 0 to 255 per channel, in the byte order of an RGBA32 pixel.
struct Rgba {
    std::uint8_t r, g, b, a;
};

Rgba FromWeb(const litehtml::web_color& color) { return {color.red, color.green, color.blue, color.alpha}; }

// Straight-alpha "over" onto one RGBA32 pixel.
void Blend(std::uint8_t* pixel, Rgba colour, float coverage = 1.0f) {
    // Coverage scales the source's alpha, which is how partly covered edge pixels and faded text
    // are blended. Half-covered opaque red on opaque white gives sa 0.5 and oa 1, so green and
    // blue become 127.5, rounded to 128, and the pixel stays opaque.
    const float sa = colour.a / 255.0f * coverage;
    // Leaving here also guards the division in mix: past this point oa is at least sa and so above
    // zero.
    if (sa <= 0.0f) {
        return;
    }
    const float da = pixel[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // Dividing by oa keeps the colour unmultiplied. Over a fully transparent pixel da is 0 and the
    // source colour comes through unchanged, so soft edges do not darken towards the cleared
    // background.
    const auto mix = [&](std::uint8_t source, std::uint8_t destination) {
        return static_cast<std::uint8_t>(std::lround((source * sa + destination * da * (1.0f - sa)) / oa));
    };
    pixel[0] = mix(colour.r, pixel[0]);
    pixel[1] = mix(colour.g, pixel[1]);
    pixel[2] = mix(colour.b, pixel[2]);
    pixel[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

// An area in raster pixels. Intersecting areas that do not meet gives ends that lie before the
// starts; Empty reports that, and a loop from start to end runs no times.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half-open

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
};

// Corner radii in raster pixels: horizontal and vertical per corner.
struct Radii {
    float tlx = 0, tly = 0, trx = 0, try_ = 0, brx = 0, bry = 0, blx = 0, bly = 0;

    static Radii From(const litehtml::border_radiuses& r, float scale) {
        return {r.top_left_x * scale,     r.top_left_y * scale,     r.top_right_x * scale, r.top_right_y * scale,
                r.bottom_right_x * scale, r.bottom_right_y * scale, r.bottom_left_x * scale,
                r.bottom_left_y * scale};
    }
    // Radii of the inner edge of a border, each reduced by the width of the side it meets. A
    // radius of 10 inside a 4 pixel border leaves 6; inside a 12 pixel border it stops at 0, a
    // square corner.
    Radii Shrunk(float left, float top, float right, float bottom) const {
        return {std::max(0.0f, tlx - left), std::max(0.0f, tly - top),     std::max(0.0f, trx - right),
                std::max(0.0f, try_ - top), std::max(0.0f, brx - right),  std::max(0.0f, bry - bottom),
                std::max(0.0f, blx - left), std::max(0.0f, bly - bottom)};
    }
};

// How far an elliptical corner of radii (rx, ry) pulls a row in, `dy` rows
// into the corner from its straight edge.
float CornerInset(float rx, float ry, float dy) {
    if (rx <= 0.0f || ry <= 0.0f || dy <= 0.0f) {
        return 0.0f;
    }
    // The ellipse equation solved for the row. With both radii 10 and dy 6, t is 0.6, the root is
    // 0.8 and the row is pulled in by 2. At dy 0 the inset is 0, and at dy equal to ry it is the
    // full rx.
    const float t = std::min(1.0f, dy / ry);
    return rx - rx * std::sqrt(std::max(0.0f, 1.0f - t * t));
}

// The left and right ends of a rounded rectangle's row at pixel centre y.
bool RowSpan(float x, float y, float w, float h, const Radii& r, float rowCentre, float& left, float& right) {
    // False means the row has nothing to fill, either because its centre lies outside the
    // rectangle or because the insets meet. The ends are set only past this test.
    if (rowCentre < y || rowCentre >= y + h) {
        return false;
    }
    const float fromTop = rowCentre - y;
    const float fromBottom = y + h - rowCentre;
    float insetLeft = 0.0f;
    float insetRight = 0.0f;
    // Corners are measured from the edge they sit on: with a radius of 10, a row centre 4 below
    // the top is 6 into the corner. Top and bottom corners may both reach a row of a low box, and
    // the larger inset then wins.
    if (fromTop < r.tly) {
        insetLeft = std::max(insetLeft, CornerInset(r.tlx, r.tly, r.tly - fromTop));
    }
    if (fromBottom < r.bly) {
        insetLeft = std::max(insetLeft, CornerInset(r.blx, r.bly, r.bly - fromBottom));
    }
    if (fromTop < r.try_) {
        insetRight = std::max(insetRight, CornerInset(r.trx, r.try_, r.try_ - fromTop));
    }
    if (fromBottom < r.bry) {
        insetRight = std::max(insetRight, CornerInset(r.brx, r.bry, r.bry - fromBottom));
    }
    left = x + insetLeft;
    right = x + w - insetRight;
    return right > left;
}

// What a litehtml font handle points to. The face is borrowed from the engine's font and is not
// closed here. It is opened at raster size, while the metrics are divided back to CSS pixels for
// the layout.
struct FontEntry {
    TTF_Font* face = nullptr;
    bool underline = false;
    bool lineThrough = false;
    litehtml::font_metrics metrics; // CSS pixels
};

// A decoded image with its scaled copies. The surfaces are owned here and freed with it, so
// copying a Picture would free them twice; it is kept behind a unique_ptr. The bytes stay because
// an SVG is rasterised from them again for each drawn size.
struct Picture {
    std::vector<std::uint8_t> bytes;
    bool svg = false;
    SDL_Surface* natural = nullptr; // RGBA32
    // Keyed by width and height in raster pixels. An entry may be null where scaling failed;
    // freeing null does nothing.
    std::map<std::pair<int, int>, SDL_Surface*> sized;

    ~Picture() {
        SDL_FreeSurface(natural);
        for (auto& entry : sized) {
            SDL_FreeSurface(entry.second);
        }
    }
};

// The bytes of a data URL, or nothing for any other address. That empty result is how load_image
// tells pictures it must not fetch.
std::optional<std::vector<std::uint8_t>> DecodeDataUrl(const std::string& url) {
    if (url.rfind("data:", 0) != 0) {
        return std::nullopt;
    }
    const std::size_t comma = url.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    const std::string header = url.substr(5, comma - 5);
    const std::string payload = url.substr(comma + 1);
    // The base64 mark counts only at the very end of the header, after any media type and
    // parameters.
    if (header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0) {
        std::string compact;
        // White space is dropped first, since a long payload in an attribute may be broken over
        // several lines.
        for (const char c : payload) {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                compact += c;
            }
        }
        return crypto::Base64Decode(compact);
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < payload.size(); ++i) {
        // An escape needs two hexadecimal digits after the sign: "a%2Fb" gives "a/b". A percent
        // sign without them is kept as it stands.
        if (payload[i] == '%' && i + 2 < payload.size() && std::isxdigit(static_cast<unsigned char>(payload[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(payload[i + 2]))) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(payload.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(payload[i]));
        }
    }
    return bytes;
}

// The pixel size an image declares, read from its header before anything is
// decoded, so a small file cannot make us allocate a huge picture. Null for
// kinds we do not draw (PNG, JPEG, GIF and SVG are drawn).
std::optional<std::pair<int, int>> DeclaredSize(const std::vector<std::uint8_t>& b) {
    const auto be16 = [&](std::size_t i) { return (b[i] << 8) | b[i + 1]; };
    // Widened to 64 bits before shifting, because a top byte of 0x80 or more would not fit a
    // positive int.
    const auto be32 = [&](std::size_t i) {
        return static_cast<long long>(b[i]) << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3];
    };
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        // PNG holds width and height as big-endian 32-bit numbers at bytes 16 and 20. The cap
        // keeps them inside int and still far above the size limit, so such a picture is refused
        // and not wrapped to a small size.
        return std::pair{static_cast<int>(std::min(be32(16), 1LL << 30)), static_cast<int>(std::min(be32(20), 1LL << 30))};
    }
    // GIF sizes are 16-bit and little-endian, unlike the other two binary kinds.
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
        return std::pair{b[6] | b[7] << 8, b[8] | b[9] << 8};
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        // Walk the markers to the first start of frame.
        std::size_t i = 2;
        while (i + 9 < b.size() && b[i] == 0xff) {
            const int marker = b[i + 1];
            // C4, C8 and CC lie in the same range but are not frame headers, so they are stepped
            // over like other segments. In a frame header the height comes before the width.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
                return std::pair{be16(i + 7), be16(i + 5)};
            }
            // The stored length counts its own two bytes but not the marker's, hence the extra 2.
            // That also makes a stored length of 0 move forward, so the walk ends.
            i += 2 + static_cast<std::size_t>(be16(i + 2));
        }
        return std::nullopt;
    }
    // An SVG has no fixed header, so its opening tag is looked for in the first 4096 bytes.
    const std::string text(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(b.size(), 4096)));
    const std::size_t open = text.find("<svg");
    if (open == std::string::npos) {
        return std::nullopt;
    }
    const std::string tag = text.substr(open, text.find('>', open) - open);
    // A plain number (or px) attribute; anything else leaves the size to the view box.
    const auto number = [&](const std::string& name) -> std::optional<double> {
        // The leading space keeps "width" from matching inside a longer name such as
        // "stroke-width".
        const std::size_t at = tag.find(" " + name + "=\"");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        const std::size_t start = at + name.size() + 3;
        const std::string value = tag.substr(start, tag.find('"', start) - start);
        char* end = nullptr;
        const double parsed = std::strtod(value.c_str(), &end);
        return end != value.c_str() && (std::string(end).empty() || std::string(end) == "px") ? std::optional(parsed)
                                                                                               : std::nullopt;
    };
    std::optional<double> width = number("width");
    std::optional<double> height = number("height");
    // Both numbers are needed; with only one the view box supplies both, and the one given is
    // dropped.
    if (!width || !height) {
        const std::size_t at = tag.find(" viewBox=\"");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        double x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(tag.c_str() + at + 10, "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) != 4) {
            return std::nullopt;
        }
        width = w;
        height = h;
    }
    // Reported as one past the limit, so the caller refuses it. Zero, negative and NaN sizes go
    // through RoundPixel and come out at 0 or less, which the caller refuses too.
    if (*width > kMaxImageSide || *height > kMaxImageSide) {
        return std::pair{kMaxImageSide + 1, kMaxImageSide + 1};
    }
    return std::pair{RoundPixel(*width), RoundPixel(*height)};
}

} // namespace

// The litehtml container behind a page: it holds the document, the fonts and pictures that
// document uses, and the clip stack. Load makes the document, which calls back for fonts and
// images; Draw makes litehtml call the drawing methods with the target surface as their handle.
// Those methods need the clip stack that Draw sets up, so they must not run outside it.
class HtmlPage::Painter final : public litehtml::document_container {
public:
    ~Painter() {
        // The document hands its fonts back through delete_font as it dies, so it has to go while
        // _fonts and this object are still whole. Members are destroyed in reverse order of
        // declaration, which would take _fonts first.
        _document.reset();
        _fonts.clear();
    }

    void Load(const std::string& html, float scale) {
        // The old document goes before the fonts it points to. Pictures and refused addresses are
        // kept, so parsing again at another scale decodes nothing twice.
        _document.reset();
        _fonts.clear();
        // Set before the document is created, because create_font reads it during parsing.
        _scale = scale;
        _document = litehtml::document::createFromUTF8(html.c_str(), this, &Context());
    }

    const std::string& Html() const { return _html; }
    void SetHtml(std::string html) { _html = std::move(html); }
    litehtml::document* Document() const { return _document.get(); }
    float Scale() const { return _scale; }
    // The viewport in CSS pixels, set by Layout and read by litehtml's callbacks and by Draw.
    int width = 0;
    int height = 0;
    int refusedImages = 0;

    SDL_Surface* Draw() {
        // At least one pixel each way, so a viewport of no size still gives a valid surface. A
        // width of 320 at scale 1.5 becomes 480.
        const int pixelWidth = std::max(1, RoundPixel(width * _scale));
        const int pixelHeight = std::max(1, RoundPixel(height * _scale));
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (target == nullptr) {
            return nullptr;
        }
        SDL_FillRect(target, nullptr, 0);
        // The first clip is the whole target. Later ones are cut down to it, and FillSpan and
        // Composite write only inside the top one, which is what keeps drawing within the surface.
        _clips.assign(1, {0, 0, pixelWidth, pixelHeight});
        if (_document) {
            // This clip is in CSS pixels, unlike those on the stack. The page is drawn from its
            // top left corner, so content below the viewport is left out.
            const litehtml::position clip(0, 0, width, height);
            _document->draw(reinterpret_cast<litehtml::uint_ptr>(target), 0, 0, &clip);
        }
        return target;
    }

    // The link address of the element at a point, walking up to the nearest <a href>.
    std::optional<std::string> LinkAt(int x, int y) const {
        if (!_document) {
            return std::nullopt;
        }
        // The point is given twice because litehtml wants document and window coordinates, and the
        // page is not scrolled here, so they are the same. An anchor without an href is passed
        // over and the search goes on to its parents.
        for (litehtml::element::ptr element = _document->root()->get_element_by_point(x, y, x, y); element;
             element = element->parent()) {
            const char* tag = element->get_tagName();
            const char* href = element->get_attr("href");
            if (tag != nullptr && std::string_view(tag) == "a" && href != nullptr) {
                return std::string(href);
            }
        }
        return std::nullopt;
    }

    // document_container
    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        // The requested family and the italic style are ignored: all text uses the default font,
        // bold from weight 600 up. A handle of 0 stands for no font, and text_width and draw_text
        // accept it.
        ui::Font* font = ui::Font::Default();
        // A banner is 50 pixels tall; letters far taller only cost memory (a
        // line of 9999px text rasterises to gigabytes), so sizes are capped.
        const int pixelSize = std::max(1, RoundPixel(std::clamp(size, 1, kMaxFontSize) * _scale));
        TTF_Font* face = font != nullptr ? font->Face(pixelSize, weight >= 600) : nullptr;
        if (face == nullptr) {
            return 0;
        }
        auto entry = std::make_unique<FontEntry>();
        entry->face = face;
        entry->underline = (decoration & litehtml::font_decoration_underline) != 0;
        entry->lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        const int xHeight = TTF_GlyphMetrics32(face, 'x', &minX, &maxX, &minY, &maxY, &advance) == 0 ? maxY : 0;
        // Measured on the raster face and divided by the scale: 30 raster pixels at scale 2 become
        // 15. SDL_ttf gives the descent as a negative number, litehtml wants it positive. The
        // height is the sum of the rounded parts, so a line box holds exactly both.
        entry->metrics.ascent = RoundPixel(TTF_FontAscent(face) / _scale);
        entry->metrics.descent = RoundPixel(-TTF_FontDescent(face) / _scale);
        entry->metrics.height = entry->metrics.ascent + entry->metrics.descent;
        entry->metrics.x_height = RoundPixel(xHeight / _scale);
        if (fm != nullptr) {
            *fm = entry->metrics;
        }
        // The handle is the entry's own address. Each entry is allocated separately, so it stays
        // valid when the vector grows.
        _fonts.push_back(std::move(entry));
        return reinterpret_cast<litehtml::uint_ptr>(_fonts.back().get());
    }

    void delete_font(litehtml::uint_ptr handle) override {
        std::erase_if(_fonts, [&](const auto& f) { return reinterpret_cast<litehtml::uint_ptr>(f.get()) == handle; });
    }

    int text_width(const char* text, litehtml::uint_ptr handle) override {
        const auto* font = reinterpret_cast<const FontEntry*>(handle);
        int w = 0;
        if (font == nullptr || TTF_SizeUTF8(font->face, text, &w, nullptr) != 0) {
            return 0;
        }
        // Back in CSS pixels, rounded, so at fractional scales the drawn glyphs can differ a
        // little from the width the layout reserved.
        return RoundPixel(w / _scale);
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle, litehtml::web_color color,
                   const litehtml::position& pos) override {
        const auto* font = reinterpret_cast<const FontEntry*>(handle);
        if (font == nullptr || text == nullptr || *text == '\0') {
            return;
        }
        // Text wholly outside the viewport (or the clip) is not rasterised at all.
        if (ToPixels(pos).Intersect(_clips.back()).Empty()) {
            return;
        }
        auto* target = reinterpret_cast<SDL_Surface*>(hdc);
        // The layout gives a box, not a baseline, so the baseline is found by going up from its
        // bottom by the descent. The glyph surface is then placed with its top one raster ascent
        // above that.
        const int baseline = RoundPixel((pos.bottom() - font->metrics.descent) * _scale);
        const int left = RoundPixel(pos.x * _scale);
        // Rendered opaque; the colour's alpha is applied once, as coverage, in Composite.
        SDL_Surface* glyphs =
            SpritePixels::ToRgba(TTF_RenderUTF8_Blended(font->face, text, SDL_Color{color.red, color.green, color.blue, 255}));
        if (glyphs != nullptr) {
            Composite(target, glyphs, left, baseline - TTF_FontAscent(font->face), color.alpha / 255.0f);
            const int glyphWidth = glyphs->w;
            SDL_FreeSurface(glyphs);
            // One CSS pixel thick, but never thinner than one raster pixel.
            const int thickness = std::max(1, RoundPixel(_scale));
            if (font->underline) {
                FillRect(target, {left, baseline + thickness, left + glyphWidth, baseline + 2 * thickness},
                         FromWeb(color));
            }
            if (font->lineThrough) {
                const int middle = baseline - RoundPixel(font->metrics.x_height * _scale / 2);
                FillRect(target, {left, middle, left + glyphWidth, middle + thickness}, FromWeb(color));
            }
        }
    }

    // 72 points and 96 CSS pixels both make an inch, so 12pt is 16px.
    int pt_to_px(int pt) const override { return RoundPixel(pt * 96.0 / 72.0); }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        auto* target = reinterpret_cast<SDL_Surface*>(hdc);
        const PixelRect box = ToPixels(marker.pos);
        switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            break;
        case litehtml::list_style_type_square:
            FillRect(target, box, FromWeb(marker.color));
            break;
        // Marker types other than none and square are drawn as a disc: all radii are half the
        // box's width, so a 6 by 6 box becomes a circle of radius 3.
        default: {
            const float r = (box.x1 - box.x0) / 2.0f;
            FillRounded(target, static_cast<float>(box.x0), static_cast<float>(box.y0), 2 * r,
                        static_cast<float>(box.y1 - box.y0), Radii{r, r, r, r, r, r, r, r}, FromWeb(marker.color));
            break;
        }
        }
    }

    void load_image(const char* src, const char*, bool) override {
        const std::string address = src != nullptr ? src : "";
        // Both outcomes are remembered by address, so an image used many times, or met again when
        // the page is parsed at another scale, is handled once.
        if (_pictures.count(address) > 0 || _refused.count(address) > 0) {
            return;
        }
        std::optional<std::vector<std::uint8_t>> bytes = DecodeDataUrl(address);
        if (!bytes) {
            // Nothing is fetched: an address elsewhere is simply not drawn.
            _refused.insert(address);
            refusedImages++;
            return;
        }
        // Checked before decoding, which is the step that allocates memory for the pixels.
        const std::optional<std::pair<int, int>> size = DeclaredSize(*bytes);
        if (!size || size->first <= 0 || size->second <= 0 || size->first > kMaxImageSide ||
            size->second > kMaxImageSide) {
            _refused.insert(address);
            refusedImages++;
            return;
        }
        auto picture = std::make_unique<Picture>();
        // Moved before the stream is opened, because the stream reads this memory in place and
        // does not copy it.
        picture->bytes = std::move(*bytes);
        SDL_RWops* stream = SDL_RWFromConstMem(picture->bytes.data(), static_cast<int>(picture->bytes.size()));
        picture->svg = stream != nullptr && IMG_isSVG(stream);
        picture->natural = SpritePixels::ToRgba(IMG_Load_RW(stream, 1));
        // The decoded size is checked again, since the decoder need not agree with what the header
        // declared.
        if (picture->natural == nullptr || picture->natural->w > kMaxImageSide ||
            picture->natural->h > kMaxImageSide) {
            _refused.insert(address);
            return;
        }
        _pictures[address] = std::move(picture);
    }

    void get_image_size(const char* src, const char*, litehtml::size& size) override {
        const auto found = _pictures.find(src != nullptr ? src : "");
        if (found == _pictures.end()) {
            size.width = size.height = 0;
            return;
        }
        // One image pixel counts as one CSS pixel, whatever the scale. Pictures that were refused
        // or not loaded take no room.
        size.width = found->second->natural->w;
        size.height = found->second->natural->h;
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        auto* target = reinterpret_cast<SDL_Surface*>(hdc);
        // Pushed for the colour and the image alike and popped at the end; a return in between
        // would leave the clip in force for the rest of the page.
        PushClip(ToPixels(bg.clip_box));
        if (bg.color.alpha > 0) {
            const litehtml::position& box = bg.border_box;
            FillRounded(target, box.x * _scale, box.y * _scale, box.width * _scale, box.height * _scale,
                        Radii::From(bg.border_radius, _scale), FromWeb(bg.color));
        }
        if (!bg.image.empty()) {
            DrawImage(target, bg);
        }
        PopClip();
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                      bool) override {
        auto* target = reinterpret_cast<SDL_Surface*>(hdc);
        // A side with style none or hidden has no width, whatever its number says. The other
        // styles are all drawn as solid lines.
        const auto width = [&](const litehtml::border& side) {
            return side.style == litehtml::border_style_none || side.style == litehtml::border_style_hidden
                       ? 0.0f
                       : side.width * _scale;
        };
        const float left = width(borders.left), top = width(borders.top), right = width(borders.right),
                    bottom = width(borders.bottom);
        if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) {
            return;
        }
        const float x = pos.x * _scale, y = pos.y * _scale, w = pos.width * _scale, h = pos.height * _scale;
        const Radii outer = Radii::From(borders.radius, _scale);
        const Radii inner = outer.Shrunk(left, top, right, bottom);
        const PixelRect clip = _clips.back();
        // Rows are cut to the clip first, so an enormous box costs no more than its visible rows.
        // The extra row at the end covers a bottom edge inside a pixel; RowSpan turns it down if
        // its centre is outside.
        for (int row = std::max(clip.y0, FloorPixel(y)); row < std::min(clip.y1, FloorPixel(y + h) + 1);
             ++row) {
            const float centre = row + 0.5f;
            float ol = 0, orr = 0;
            if (!RowSpan(x, y, w, h, outer, centre, ol, orr)) {
                continue;
            }
            float il = 0, ir = 0;
            // The border is what lies between the outer and inner outlines. In a 100 by 40 box
            // with 2 pixel borders and square corners, rows 0 and 1 have no inner part and are
            // filled across; row 2 has one from 2 to 98, so only 0 to 2 and 98 to 100 are filled.
            const bool hasInner = RowSpan(x + left, y + top, w - left - right, h - top - bottom, inner, centre, il, ir);
            if (!hasInner) {
                // A row with no inner part belongs to the top or the bottom border, decided by
                // which side of the inner box's middle it is on.
                const bool upper = centre < y + top + (h - top - bottom) / 2.0f;
                FillSpan(target, row, ol, orr, FromWeb(upper ? borders.top.color : borders.bottom.color));
                continue;
            }
            FillSpan(target, row, ol, il, FromWeb(borders.left.color));
            FillSpan(target, row, ir, orr, FromWeb(borders.right.color));
        }
    }

    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    // Links are found from the pointer position (LinkAt), never followed here.
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override {
        // The start of each text passed in counts as the start of a word; after that, only white
        // space begins a new one. The text is changed byte by byte, so in the C locale the bytes
        // of characters outside ASCII stay as they are.
        bool wordStart = true;
        for (char& c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (transform == litehtml::text_transform_uppercase ||
                (transform == litehtml::text_transform_capitalize && wordStart)) {
                c = static_cast<char>(std::toupper(byte));
            } else if (transform == litehtml::text_transform_lowercase) {
                c = static_cast<char>(std::tolower(byte));
            }
            wordStart = std::isspace(byte) != 0;
        }
    }

    // Style sheets from elsewhere are never fetched; <style> in the page works.
    void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }

    // Only the rectangle is used, not the corner radii. Each call is undone by del_clip.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        PushClip(ToPixels(pos));
    }
    void del_clip() override { PopClip(); }

    void get_client_rect(litehtml::position& client) const override { client = {0, 0, width, height}; }

    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to make its own element for the tag.
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = width;
        media.height = media.device_height = height;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        // Dots per inch, from 96 at scale 1: a scale of 2 reports 192.
        media.resolution = RoundPixel(96 * _scale);
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }

private:
    // Rounds outwards to cover each pixel touched: x 1 and width 3 at scale 1.5 run from 1.5 to 6,
    // giving 1 to 6. The far edge is added up in double, because two large ints from the page
    // could overflow.
    PixelRect ToPixels(const litehtml::position& pos) const {
        return {FloorPixel(pos.x * _scale), FloorPixel(pos.y * _scale),
                CeilPixel((static_cast<double>(pos.x) + pos.width) * _scale),
                CeilPixel((static_cast<double>(pos.y) + pos.height) * _scale)};
    }

    // Cutting to the current clip means an inner clip can only narrow the area. The stack must not
    // be empty here.
    void PushClip(const PixelRect& rect) { _clips.push_back(_clips.back().Intersect(rect)); }
    void PopClip() {
        // The first entry stays, so an unmatched pop cannot leave _clips.back() without an
        // element.
        if (_clips.size() > 1) {
            _clips.pop_back();
        }
    }

    // One row from x0 to x1 (raster pixels), edge pixels weighted by how much they cover.
    void FillSpan(SDL_Surface* target, int row, float x0, float x1, Rgba colour) const {
        const PixelRect& clip = _clips.back();
        // The clip test comes before the row's address is worked out, so a row off the target
        // never becomes a pointer into it.
        if (row < clip.y0 || row >= clip.y1 || x1 <= x0) {
            return;
        }
        auto* line = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(row) * target->pitch;
        const int first = std::max(clip.x0, FloorPixel(x0));
        const int last = std::min(clip.x1, CeilPixel(x1));
        for (int px = first; px < last; ++px) {
            // The length of the span that falls on this pixel. From 2.25 to 4.5, pixel 2 gets
            // 0.75, pixel 3 gets 1 and pixel 4 gets 0.5.
            const float coverage = std::min(x1, px + 1.0f) - std::max(x0, static_cast<float>(px));
            Blend(line + px * 4, colour, std::clamp(coverage, 0.0f, 1.0f));
        }
    }

    void FillRect(SDL_Surface* target, const PixelRect& rect, Rgba colour) const {
        // The rectangle may lie partly or wholly off the target, since FillSpan drops what the
        // clip leaves out.
        for (int row = rect.y0; row < rect.y1; ++row) {
            FillSpan(target, row, static_cast<float>(rect.x0), static_cast<float>(rect.x1), colour);
        }
    }

    void FillRounded(SDL_Surface* target, float x, float y, float w, float h, const Radii& radii,
                     Rgba colour) const {
        const PixelRect& clip = _clips.back();
        for (int row = std::max(clip.y0, FloorPixel(y));
             row < std::min(clip.y1, CeilPixel(y + h)); ++row) {
            float left = 0, right = 0;
            // A row is judged by its centre, so only the left and right ends are smoothed; top and
            // bottom edges fall on whole rows.
            if (RowSpan(x, y, w, h, radii, row + 0.5f, left, right)) {
                FillSpan(target, row, left, right, colour);
            }
        }
    }

    // `source` (RGBA32) over the target at a pixel position, inside the clip.
    void Composite(SDL_Surface* target, SDL_Surface* source, int x, int y, float alpha) const {
        // The overlap of clip and picture bounds both sides: target pixels stay in the clip, and
        // row - y and px - x stay inside the source, even when the picture starts at negative
        // coordinates.
        const PixelRect area = _clips.back().Intersect({x, y, x + source->w, y + source->h});
        for (int row = area.y0; row < area.y1; ++row) {
            const auto* from = static_cast<const std::uint8_t*>(source->pixels) +
                               static_cast<std::ptrdiff_t>(row - y) * source->pitch;
            auto* to = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(row) * target->pitch;
            for (int px = area.x0; px < area.x1; ++px) {
                const std::uint8_t* s = from + (px - x) * 4;
                Blend(to + px * 4, {s[0], s[1], s[2], s[3]}, alpha);
            }
        }
    }

    // A picture at its drawn size: SVGs rasterised at that size, others scaled smoothly.
    SDL_Surface* Sized(Picture& picture, int w, int h) const {
        // The returned surface belongs to the picture, natural or scaled, and must not be freed by
        // the caller.
        if (picture.natural->w == w && picture.natural->h == h) {
            return picture.natural;
        }
        const auto key = std::make_pair(w, h);
        if (const auto found = picture.sized.find(key); found != picture.sized.end()) {
            return found->second;
        }
        SDL_Surface* sized = nullptr;
        if (picture.svg) {
            sized = SpritePixels::ToRgba(IMG_LoadSizedSVG_RW(
                SDL_RWFromConstMem(picture.bytes.data(), static_cast<int>(picture.bytes.size())), w, h));
        }
        // Taken by pictures that are not SVG and by an SVG that could not be rasterised at this
        // size. If the smooth stretch fails, the plain one is used.
        if (sized == nullptr) {
            sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            if (sized != nullptr && SDL_SoftStretchLinear(picture.natural, nullptr, sized, nullptr) != 0) {
                SDL_SoftStretch(picture.natural, nullptr, sized, nullptr);
            }
        }
        // Stored even when null, so a size that failed is not tried again at every drawing.
        picture.sized[key] = sized;
        return sized;
    }

    void DrawImage(SDL_Surface* target, const litehtml::background_paint& bg) {
        const auto found = _pictures.find(bg.image);
        if (found == _pictures.end()) {
            return;
        }
        const int w = RoundPixel(bg.image_size.width * _scale);
        const int h = RoundPixel(bg.image_size.height * _scale);
        // The drawn size comes from the page's styles and the scale, so it needs its own limit
        // besides that of the decoded picture.
        if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
            return;
        }
        SDL_Surface* picture = Sized(*found->second, w, h);
        if (picture == nullptr) {
            return;
        }
        const int startX = RoundPixel(bg.position_x * _scale);
        const int startY = RoundPixel(bg.position_y * _scale);
        const bool repeatX =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        const bool repeatY =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        const PixelRect& clip = _clips.back();
        // Steps back a whole number of tiles, so the pattern keeps its phase and the first tile
        // starts at or before the clip's left edge. With startX 10, clip 0 and tiles 4 wide this
        // is 10 - 3 * 4 = -2, so tiles fall at -2, 2, 6 and 10.
        const int x0 = repeatX ? startX - ((startX - clip.x0) / w + 1) * w : startX;
        const int y0 = repeatY ? startY - ((startY - clip.y0) / h + 1) * h : startY;
        // Without repeat the end is one past the start and the step is at least 1, so the loop
        // runs exactly once.
        for (int ty = y0; ty < (repeatY ? clip.y1 : y0 + 1); ty += h) {
            for (int tx = x0; tx < (repeatX ? clip.x1 : x0 + 1); tx += w) {
                Composite(target, picture, tx, ty, 1.0f);
            }
        }
    }

    // Kept so that Layout can parse the page again when the scale changes.
    std::string _html;
    float _scale = 1.0f;
    std::shared_ptr<litehtml::document> _document;
    std::vector<std::unique_ptr<FontEntry>> _fonts;
    // Keyed by the image's whole address, data URL included.
    std::map<std::string, std::unique_ptr<Picture>> _pictures;
    std::set<std::string> _refused;
    // Raster pixels; the last entry is the one in force.
    std::vector<PixelRect> _clips;
    // The link under the last PointerDown, held until PointerUp takes it.
    std::optional<std::string> _pressedLink;

    friend class HtmlPage;
};

HtmlPage::HtmlPage() : _painter(std::make_unique<Painter>()) {}
// Defined here because destroying the unique_ptr needs the full Painter type, which only this
// source file has.
HtmlPage::~HtmlPage() = default;

// Returns null for a page that fails either check. The first looks at the source before litehtml
// sees it; the second needs litehtml's tree and so comes after loading, but still before any
// layout.
std::unique_ptr<HtmlPage> HtmlPage::Parse(std::string_view source) {
    // litehtml reads some of gumbo's text as C strings, so a NUL byte would
    // cut it short where our own check reads on: the replacement character
    // that HTML itself puts for NUL keeps the two views the same.
    std::string html;
    // A replaced NUL takes three bytes, so the result can outgrow this reservation; the string
    // then simply grows.
    html.reserve(source.size());
    for (const char c : source) {
        if (c == '\0') {
            html += "\xEF\xBF\xBD";
        } else {
            html += c;
        }
    }
    if (UnfitToParse(html)) {
        return nullptr;
    }
    std::unique_ptr<HtmlPage> page(new HtmlPage());
    page->_painter->SetHtml(std::move(html));
    page->_painter->Load(page->_painter->Html(), 1.0f);
    litehtml::document* document = page->_painter->Document();
    if (document != nullptr && NestsTooDeep(document->root())) {
        return nullptr;
    }
    return page;
}

void HtmlPage::Layout(int width, int height, float scale) {
    // Zero, negative and NaN scales all fail the comparison and become 1, which keeps the
    // divisions by the scale in the font metrics sound.
    scale = scale > 0.0f ? scale : 1.0f;
    Painter& painter = *_painter;
    // Fonts are opened at raster size while the page is parsed.
    if (scale != painter.Scale()) {
        painter.Load(painter.Html(), scale);
    }
    painter.width = std::max(0, width);
    // The height does not affect the line breaking; it sets how much of the page Draw shows and
    // what the page's styles see as the viewport.
    painter.height = std::max(0, height);
    if (painter.Document() != nullptr) {
        painter.Document()->render(painter.width);
    }
}

int HtmlPage::ViewportWidth() const { return _painter->width; }
int HtmlPage::ViewportHeight() const { return _painter->height; }
float HtmlPage::Scale() const { return _painter->Scale(); }
// The height litehtml found at the last Layout, in CSS pixels. It can be more than the viewport's.
int HtmlPage::ContentHeight() const {
    return _painter->Document() != nullptr ? _painter->Document()->height() : 0;
}

std::unique_ptr<Sprite> HtmlPage::Render() {
    // Paints the whole viewport anew at every call; nothing is kept from the last picture. Before
    // any Layout the viewport is 0 by 0 and the result is a single transparent pixel.
    SDL_Surface* surface = _painter->Draw();
    if (surface == nullptr) {
        return nullptr;
    }
    return SpritePixels::FromSurface(surface, 100.0f, {0.5f, 0.5f});
}

void HtmlPage::PointerDown(int x, int y) { _painter->_pressedLink = _painter->LinkAt(x, y); }

std::optional<std::string> HtmlPage::PointerUp(int x, int y) {
    std::optional<std::string> pressed = std::move(_painter->_pressedLink);
    // Moving out of an optional leaves it engaged, so it is cleared explicitly; otherwise a second
    // PointerUp without a press could still match.
    _painter->_pressedLink.reset();
    const std::optional<std::string> released = _painter->LinkAt(x, y);
    // A click needs press and release on the same address, not the same element: two anchors with
    // equal href values count as one link. Releasing elsewhere gives nothing.
    if (pressed && released && *pressed == *released) {
        return released;
    }
    return std::nullopt;
}

int HtmlPage::RefusedImageCount() const { return _painter->refusedImages; }

} // namespace engine::webview
