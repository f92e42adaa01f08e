/*
 * Holds the built-in ads and turns them into pictures. Choose picks a creative that the request
 * configuration allows, and the picture functions load its SVG art at the exact pixel size wanted,
 * write the words on it with SDL_ttf and wrap the result as a sprite. Draw and FillRect then put
 * sprites and plain rectangles on the renderer. Nothing is cached here except the catalogue, so
 * callers keep the sprites they get and make new ones when the size changes.
 */
#include "engine/ads/internal/LocalAdArt.h"

#include "engine/Assets.h"
#include "engine/render/internal/Paint.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>

namespace engine::ads::local {

namespace {

// Colours are 0xRRGGBB and come out opaque: 0xf2b134 becomes 242, 177, 52 with alpha 255.
SDL_Color ToSdl(std::uint32_t colour) {
    return {static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255};
}

// Sizes are raised to at least 1, so a tiny or zero-sized frame still gives a surface with a pixel
// in it.
SDL_Surface* NewSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
}

// The game's data folder wins; a build with ENGINE_SOURCE_ASSETS falls back to the source tree
// when the file is not there.
std::filesystem::path ArtPath(const std::string& file) {
    const std::filesystem::path inData = Assets::PathOf("ads/local/" + file);
    if (std::filesystem::exists(inData)) {
        return inData;
    }
#ifdef ENGINE_SOURCE_ASSETS
    return std::filesystem::path(ENGINE_SOURCE_ASSETS) / "ads" / "local" / file;
#else
    return inData;
#endif
}

// Rasterises the SVG at the size asked for, so art stays sharp at any scale. A file that is
// missing or does not parse gives a plain dark panel instead, and the ad's words can still be
// drawn over it.
SDL_Surface* LoadArt(const std::string& file, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* stream = SDL_RWFromFile(ArtPath(file).string().c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(stream, width, height);
        SDL_RWclose(stream);
    }
    if (surface == nullptr) {
        surface = NewSurface(width, height);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 48, 60, 255));
    }
    return surface;
}

// Null when there is no default font or face, or when SDL_ttf fails; callers must check. A size
// below 1 is raised to 1.
SDL_Surface* RenderText(const std::string& text, int pixelSize, bool bold, std::uint32_t colour) {
    ui::Font* font = ui::Font::Default();
    TTF_Font* face = font != nullptr ? font->Face(std::max(1, pixelSize), bold) : nullptr;
    return face != nullptr ? TTF_RenderUTF8_Blended(face, text.c_str(), ToSdl(colour)) : nullptr;
}

// Blits text onto a picture; `anchorX` 0 puts its left at x, 0.5 its centre.
void PutText(SDL_Surface* target, const std::string& text, int pixelSize, bool bold, std::uint32_t colour, int x,
             int y, float anchorX = 0.0f) {
    SDL_Surface* line = RenderText(text, pixelSize, bold, colour);
    if (line == nullptr) {
        return;
    }
    SDL_Rect where{x - static_cast<int>(line->w * anchorX), y, line->w, line->h};
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(line, nullptr, target, &where);
    SDL_FreeSurface(line);
}

std::unique_ptr<Sprite> ToSprite(SDL_Surface* surface) {
    return surface != nullptr ? SpritePixels::FromSurface(surface, 100.0f, {0.5f, 0.5f}) : nullptr;
}

// Rounds to the nearest pixel: 17 units at scale 1.5 are 25.5 and become 26.
int Px(float units, float scale) { return static_cast<int>(std::lround(units * scale)); }

// Personalised creatives are dropped for child-directed requests and for players who opted out.
// Ratings compare by enum value, so under a PG limit (2) a T creative (3) is refused and a G one
// (1) passes.
bool Allowed(const Creative& creative, const RequestConfiguration& configuration) {
    if (creative.personalised &&
        (configuration.childDirected == ChildDirectedTag::True || configuration.nonPersonalized)) {
        return false;
    }
    return configuration.maxContentRating == ContentRating::Unspecified ||
           static_cast<int>(creative.rating) <= static_cast<int>(configuration.maxContentRating);
}

} // namespace

// Built once and never changed, so pointers and references to its entries stay good for the whole
// run; banners and full-screen ads hold on to them. Every slot needs at least one G creative that
// is not personalised, because Choose falls back on it without a null check.
const std::vector<Creative>& Catalogue() {
    static const std::vector<Creative> catalogue{
        {"sprocket-oil", Slot::Banner, ContentRating::G, false, "banner-sprocket-oil.svg", "Sprocket Oil",
         "Keeps every joint spinning", 0xffffff, 0xf2b134},
        {"cogwheel-crunch", Slot::Banner, ContentRating::G, false, "banner-cogwheel-crunch.svg", "Cogwheel Crunch",
         "The breakfast of champion bots", 0x5a2410, 0xc4432b},
        {"torque-tonic", Slot::Banner, ContentRating::T, false, "banner-torque-tonic.svg", "Torque Tonic",
         "Overclock your weekend", 0xffffff, 0x39e07a},
        {"servo-shine-banner", Slot::Banner, ContentRating::G, true, "banner-servo-shine.svg", "Servo Shine",
         "Picked for you: polish for dented brawlers", 0x1d3557, 0x3a6ea5},
        {"scrapyard-racers", Slot::Interstitial, ContentRating::G, false, "full-scrapyard-racers.svg",
         "SCRAPYARD RACERS", "Race the junkyard. Coming to every arena.", 0xffffff, 0xffd23f},
        {"servo-shine", Slot::Interstitial, ContentRating::G, true, "full-servo-shine.svg", "SERVO SHINE",
         "Dents from your last brawl? Buff them right out.", 0xffffff, 0xffd23f},
        {"volt-cola", Slot::Rewarded, ContentRating::G, false, "clip-backdrop.svg", "VOLT COLA",
         "The fizz that fights back", 0xffffff, 0xffd23f},
    };
    return catalogue;
}

// Takes turns through the allowed creatives in catalogue order, with the caller keeping the count.
// For banners limited to G and not personalised, two are left, so turns 0, 1 and 2 give
// "sprocket-oil", "cogwheel-crunch" and "sprocket-oil" again.
const Creative& Choose(Slot slot, const RequestConfiguration& configuration, int& turn) {
    std::vector<const Creative*> allowed;
    const Creative* fallback = nullptr;
    for (const Creative& creative : Catalogue()) {
        if (creative.slot != slot) {
            continue;
        }
        if (fallback == nullptr && creative.rating == ContentRating::G && !creative.personalised) {
            fallback = &creative;
        }
        if (Allowed(creative, configuration)) {
            allowed.push_back(&creative);
        }
    }
    if (allowed.empty()) {
        return *fallback;
    }
    return *allowed[static_cast<std::size_t>(turn++) % allowed.size()];
}

// The text layout is in density-independent pixels: at scale 2 the headline is 34 pixels high and
// starts at 116, 10. Width and height are raster pixels already.
std::unique_ptr<Sprite> BannerPicture(const Creative& creative, int width, int height, float scale) {
    SDL_Surface* surface = LoadArt(creative.art, width, height);
    PutText(surface, creative.headline, Px(17, scale), true, creative.textColour, Px(58, scale), Px(5, scale));
    PutText(surface, creative.tagline, Px(11, scale), false, creative.textColour, Px(58, scale), Px(27, scale));
    // The small mark every ad carries.
    SDL_Rect badge{width - Px(24, scale), Px(3, scale), Px(20, scale), Px(12, scale)};
    SDL_FillRect(surface, &badge, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    PutText(surface, "Ad", Px(9, scale), true, 0x333333, badge.x + badge.w / 2, badge.y, 0.5f);
    return ToSprite(surface);
}

std::unique_ptr<Sprite> FullScreenPicture(const Creative& creative, int width, int height, float scale) {
    SDL_Surface* surface = LoadArt(creative.art, width, height);
    // The art is drawn for 1280 × 720; its words scale with it.
    const float unit = static_cast<float>(height) / 720.0f;
    // At a height of 1080 the unit is 1.5, so the headline is 96 pixels high at y 618.
    PutText(surface, creative.headline, static_cast<int>(64 * unit), true, creative.accentColour, width / 2,
            static_cast<int>(412 * unit), 0.5f);
    PutText(surface, creative.tagline, static_cast<int>(30 * unit), false, creative.textColour, width / 2,
            static_cast<int>(492 * unit), 0.5f);
    (void)scale;
    return ToSprite(surface);
}

std::unique_ptr<Sprite> ArtPicture(const std::string& file, int width, int height) {
    return ToSprite(LoadArt(file, width, height));
}

std::unique_ptr<Sprite> TextPicture(const std::string& text, int pixelSize, bool bold, std::uint32_t colour) {
    SDL_Surface* line = RenderText(text, pixelSize, bold, colour);
    return ToSprite(line);
}

void Draw(SDL_Renderer* renderer, const Sprite* picture, float x, float y, float width, float height,
          double degrees, float alpha) {
    SDL_Texture* texture = picture != nullptr ? SpritePixels::Texture(*picture) : nullptr;
    if (texture == nullptr) {
        return;
    }
    // The alpha belongs to the sprite's texture, not to this one copy, so it is put back to 255
    // below; otherwise a faded draw would carry over to the next use.
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    const SDL_FRect where{x, y, width, height};
    render::Paint::CopyEx(renderer, texture, nullptr, where, degrees, nullptr, SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(texture, 255);
}

void FillRect(SDL_Renderer* renderer, float x, float y, float width, float height, std::uint32_t colour,
              float alpha) {
    const SDL_Color c = ToSdl(colour);
    // Without blending the renderer would ignore `alpha` and paint the rectangle solid.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    const SDL_FRect rect{x, y, width, height};
    render::Paint::Fill(renderer, rect);
}

} // namespace engine::ads::local
