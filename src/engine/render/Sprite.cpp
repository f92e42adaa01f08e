#include "Sprite.h"

#include "engine/Display.h"
#include "engine/Reflect.h"

#include <SDL.h>

namespace engine {

namespace {

// Identifies the display a texture was made for. Window ids are never reused,
// so a texture whose display was closed (and whose memory went with its
// renderer) is recognised even when a new renderer lands at the same address.
std::uint32_t CurrentDisplayId() {
    SDL_Window* window = Display::Window();
    return window != nullptr && Display::Renderer() != nullptr ? SDL_GetWindowID(window) : 0;
}

} // namespace

void Sprite::Describe(TypeBuilder<Sprite>&) {}
ENGINE_DEFINE_TYPE(Sprite)

Sprite::~Sprite() {
    if (_texture != nullptr && _textureDisplay == CurrentDisplayId()) {
        SDL_DestroyTexture(_texture);
    }
    if (_surface != nullptr) {
        SDL_FreeSurface(_surface);
    }
}

std::unique_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot) {
    auto sprite = std::make_unique<Sprite>();
    if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // One pixel layout for every sprite keeps read-back and tinting simple.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    sprite->_surface = surface;
    sprite->_pixelWidth = surface != nullptr ? surface->w : 0;
    sprite->_pixelHeight = surface != nullptr ? surface->h : 0;
    sprite->_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->_pivot = pivot;
    return sprite;
}

SDL_Texture* Sprite::Texture() const {
    const std::uint32_t display = CurrentDisplayId();
    if (_texture != nullptr && _textureDisplay == display) {
        return _texture;
    }
    // A texture of a closed display died with its renderer: forget it, never free it.
    _texture = nullptr;
    _textureDisplay = 0;
    if (display == 0 || _surface == nullptr) {
        return nullptr;
    }
    _texture = SDL_CreateTextureFromSurface(Display::Renderer(), _surface);
    if (_texture != nullptr) {
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        _textureDisplay = display;
    }
    return _texture;
}

} // namespace engine
