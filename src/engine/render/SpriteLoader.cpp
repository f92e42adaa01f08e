#include "engine/render/internal/SpriteLoader.h"
#include "engine/render/internal/SpritePixels.h"

#include "engine/DataError.h"
#include "engine/Reflect.h"
#include "engine/render/RenderSettings.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// What the sidecar file may say about a sprite.
struct SpriteSettings {
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};
    Rect border;
    // An SVG is rasterised this many times finer than its document size:
    // for art shown much larger than drawn, such as the corners of a
    // nine-slice panel stretched over a big window.
    float supersample = 1.0f;

    static void Describe(FieldListBuilder<SpriteSettings>& type) {
        type.Field("pixelsPerUnit", &SpriteSettings::pixelsPerUnit)
            .Field("pivot", &SpriteSettings::pivot)
            .Field("border", &SpriteSettings::border)
            .Field("supersample", &SpriteSettings::supersample);
    }
};

SpriteSettings ReadSettings(const std::string& picturePath) {
    SpriteSettings settings;
    const std::string path = picturePath + ".json";
    if (!Assets::Exists(path)) {
        return settings;
    }
    const DataDocument file = Assets::ReadDocument(path);
    const DataNode document = file.Root();
    ReadContext context;
    context.file = path;
    context.resolveObject = [](const std::string&) -> SceneObject* { return nullptr; };
    if (!document.IsObject()) {
        context.Fail("expected {\"pixelsPerUnit\": …, \"pivot\": […], \"border\": […], \"supersample\": …}");
    }
    detail::ReadFields(RecordType<SpriteSettings>(), &settings, document, context);
    if (!(settings.pixelsPerUnit > 0.0f) || !std::isfinite(settings.pixelsPerUnit)) {
        context.fieldPath = {"pixelsPerUnit"};
        context.Fail("must be a number above 0");
    }
    if (!(settings.supersample >= 1.0f && settings.supersample <= 8.0f)) {
        context.fieldPath = {"supersample"};
        context.Fail("must be a number from 1 to 8");
    }
    const Rect& b = settings.border;
    if (b.x < 0.0f || b.y < 0.0f || b.width < 0.0f || b.height < 0.0f) {
        context.fieldPath = {"border"};
        context.Fail("the border widths (left, bottom, right, top) cannot be negative");
    }
    return settings;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The value of `name="…"` (or '…') inside a tag; empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) {
            ++i;
        }
        if (!startsWord || i >= tag.size() || tag[i] != '=') {
            at += name.size();
            continue;
        }
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) {
            ++i;
        }
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
            return {};
        }
        const char quote = tag[i];
        const std::size_t end = tag.find(quote, i + 1);
        return end == std::string_view::npos ? std::string_view{} : tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// A length in CSS pixels at 96 dots per inch, as the rasteriser reads it.
std::optional<float> Length(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !(value > 0.0f)) {
        return std::nullopt;
    }
    std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) {
        unit.remove_suffix(1);
    }
    if (unit.empty() || unit == "px") {
        return value;
    }
    if (unit == "pt") {
        return value * 96.0f / 72.0f;
    }
    if (unit == "pc") {
        return value * 16.0f;
    }
    if (unit == "in") {
        return value * 96.0f;
    }
    if (unit == "cm") {
        return value * 96.0f / 2.54f;
    }
    if (unit == "mm") {
        return value * 96.0f / 25.4f;
    }
    return std::nullopt; // percentages and font units depend on a context we do not have
}

[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw DataError(path, "", "", problem);
}

} // namespace

std::optional<Vector2> SpriteLoader::SvgIntrinsicSize(std::string_view document) {
    const std::size_t open = document.find("<svg");
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = document.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view tag = document.substr(open, close - open);
    const std::optional<float> width = Length(Attribute(tag, "width"));
    const std::optional<float> height = Length(Attribute(tag, "height"));
    if (width && height) {
        return Vector2{*width, *height};
    }
    // Without both lengths the view box gives the size, as it does for the rasteriser.
    const std::string_view viewBox = Attribute(tag, "viewBox");
    if (viewBox.empty()) {
        return std::nullopt;
    }
    std::string numbers(viewBox);
    for (char& ch : numbers) {
        ch = ch == ',' ? ' ' : ch;
    }
    const char* cursor = numbers.c_str();
    float values[4] = {};
    for (float& value : values) {
        char* next = nullptr;
        value = std::strtof(cursor, &next);
        if (next == cursor) {
            return std::nullopt;
        }
        cursor = next;
    }
    if (!(values[2] > 0.0f) || !(values[3] > 0.0f)) {
        return std::nullopt;
    }
    return Vector2{values[2], values[3]};
}

namespace {

// The picture's pixels as RGBA32: an SVG at the size asked for (0 × 0: its
// own), a PNG as it is. Null when it cannot be decoded.
SDL_Surface* Decode(const std::string& relativePath, const std::string& svgDocument, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (EndsWith(relativePath, ".svg")) {
        SDL_RWops* source = SDL_RWFromConstMem(svgDocument.data(), static_cast<int>(svgDocument.size()));
        if (source == nullptr) {
            return nullptr;
        }
        surface = IMG_LoadSizedSVG_RW(source, width, height);
        SDL_RWclose(source);
    } else {
        surface = IMG_Load(Assets::PathOf(relativePath).string().c_str());
    }
    return SpritePixels::ToRgba(surface);
}

} // namespace

std::unique_ptr<Sprite> SpriteLoader::Load(const std::string& relativePath) {
    const SpriteSettings settings = ReadSettings(relativePath);
    const bool svg = EndsWith(relativePath, ".svg");
    if (!svg && !EndsWith(relativePath, ".png")) {
        Fail(relativePath, "sprites are .svg or .png files");
    }
    // Raster pixels per pixel of the source art (SVG rasterised larger on big displays).
    float rasterScale = 1.0f;
    int width = 0;
    int height = 0;
    std::string document;
    std::optional<Vector2> intrinsic;
    if (svg) {
        document = Assets::ReadText(relativePath);
        if (document.find("<svg") == std::string::npos) {
            Fail(relativePath, "not an SVG document");
        }
        // Rasterised once, at the size the display will show it, so scaling
        // down at draw time stays sharp on large windows.
        const float scale = RenderSettings::DisplayScale() * settings.supersample;
        intrinsic = SvgIntrinsicSize(document);
        if (intrinsic) {
            width = std::max(1, static_cast<int>(std::lround(intrinsic->x * scale)));
            height = std::max(1, static_cast<int>(std::lround(intrinsic->y * scale)));
        }
    }
    SDL_Surface* surface = Decode(relativePath, document, width, height);
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        Fail(relativePath, std::string("cannot decode the picture: ") + IMG_GetError());
    }
    if (intrinsic) {
        // Pixels per unit follow the raster size, so the world size stays
        // what the document and the sidecar say.
        rasterScale = static_cast<float>(surface->w) / intrinsic->x;
    }
    std::unique_ptr<Sprite> sprite =
        SpritePixels::FromSurface(surface, settings.pixelsPerUnit * rasterScale, settings.pivot);
    const Rect& b = settings.border;
    sprite->_border = {b.x * rasterScale, b.y * rasterScale, b.width * rasterScale, b.height * rasterScale};
    // The document is small; the pixels are not. Decoding it again at the
    // same size gives the same pixels.
    SpritePixels::SetRemake(*sprite, [relativePath, document = std::move(document), width, height] {
        return Decode(relativePath, document, width, height);
    });
    return sprite;
}

} // namespace engine
