#pragma once
// Internal to the ads module: the local network's creatives (our own art for
// made-up products of the robots' world) and the pictures made from them. The
// art lives in the data folder under ads/local/; the words are drawn over it
// with the engine's font, because the SVG rasteriser draws no text.

#include "engine/ads/AdNetwork.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine::ads::local {

enum class Slot { Banner, Interstitial, Rewarded };

struct Creative {
    const char* id;
    Slot slot;
    ContentRating rating;
    // Chosen for the player from what the game knows of them.
    bool personalised;
    const char* art; // file under ads/local/
    const char* headline;
    const char* tagline;
    std::uint32_t textColour;  // 0xRRGGBB
    std::uint32_t accentColour;
};

const std::vector<Creative>& Catalogue();
// The next creative for a slot that the configuration allows, in turn; every
// slot has one for general audiences that is not personalised, so a request
// always finds one.
const Creative& Choose(Slot slot, const RequestConfiguration& configuration, int& turn);

// Pictures at an exact pixel size (null where there is no display to draw
// with later; the surfaces are made all the same).
std::unique_ptr<Sprite> BannerPicture(const Creative& creative, int width, int height, float scale);
std::unique_ptr<Sprite> FullScreenPicture(const Creative& creative, int width, int height, float scale);
// An SVG of ads/local/ at a size; a plain panel when the file is missing.
std::unique_ptr<Sprite> ArtPicture(const std::string& file, int width, int height);
// A line of text; null without a font.
std::unique_ptr<Sprite> TextPicture(const std::string& text, int pixelSize, bool bold, std::uint32_t colour);

// Draws a picture with its top-left at (x, y) in frame pixels, optionally
// turned about its centre and faded.
void Draw(SDL_Renderer* renderer, const Sprite* picture, float x, float y, float width, float height,
          double degrees = 0.0, float alpha = 1.0f);
void FillRect(SDL_Renderer* renderer, float x, float y, float width, float height, std::uint32_t colour,
              float alpha = 1.0f);

} // namespace engine::ads::local
