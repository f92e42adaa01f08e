#include "Sprite.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Reflect.h"
#include "engine/render/internal/DisplayId.h"
#include "engine/render/internal/SpritePixels.h"

#include <SDL.h>

namespace engine {

using render::CurrentDisplayId;

struct Sprite::Picture {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    // The display the texture belongs to (0: none).
    std::uint32_t textureDisplay = 0;
};

void Sprite::Describe(TypeBuilder<Sprite>&) {}
ENGINE_DEFINE_TYPE(Sprite)

Sprite::Sprite() : _picture(std::make_unique<Picture>()) {}

Sprite::~Sprite() {
    if (_picture->texture != nullptr && _picture->textureDisplay == CurrentDisplayId()) {
        SDL_DestroyTexture(_picture->texture);
    }
    if (_picture->surface != nullptr) {
        SDL_FreeSurface(_picture->surface);
    }
}

SDL_Surface* SpritePixels::Surface(const Sprite& sprite) { return sprite._picture->surface; }

SDL_Surface* SpritePixels::ToRgba(SDL_Surface* surface) {
    if (surface == nullptr || surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

std::unique_ptr<Sprite> SpritePixels::FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot) {
    auto sprite = std::make_unique<Sprite>();
    // One pixel layout for every sprite keeps read-back and tinting simple.
    surface = ToRgba(surface);
    sprite->_picture->surface = surface;
    sprite->_pixelWidth = surface != nullptr ? surface->w : 0;
    sprite->_pixelHeight = surface != nullptr ? surface->h : 0;
    sprite->_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->_pivot = pivot;
    return sprite;
}

SDL_Texture* SpritePixels::Texture(const Sprite& sprite) {
    Sprite::Picture& picture = *sprite._picture;
    const std::uint32_t display = CurrentDisplayId();
    if (picture.texture != nullptr && picture.textureDisplay == display) {
        return picture.texture;
    }
    // A texture of a closed display died with its renderer: forget it, never free it.
    picture.texture = nullptr;
    picture.textureDisplay = 0;
    if (display == 0 || picture.surface == nullptr) {
        return nullptr;
    }
    picture.texture = SDL_CreateTextureFromSurface(Display::Renderer(), picture.surface);
    if (picture.texture != nullptr) {
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        // Sprites are drawn larger and smaller than their pixels: nearest
        // sampling would stair-step curved edges and shimmer when scaled down.
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
        picture.textureDisplay = display;
    }
    return picture.texture;
}

} // namespace engine
