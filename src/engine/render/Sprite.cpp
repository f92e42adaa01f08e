#include "Sprite.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/Reflect.h"
#include "engine/render/internal/DisplayId.h"
#include "engine/render/internal/Paint.h"
#include "engine/render/internal/PreparedPictures.h"
#include "engine/render/internal/SpritePixels.h"

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

namespace engine {

using render::CurrentDisplayId;

namespace {
// Bytes of sprite pixels held now, over every sprite.
std::int64_t g_heldBytes = 0;
// Pixels that could be made again and were not drawn for this many drawn
// frames go. It matches how long prepared pictures are kept, so by then
// their pictures have gone too and the next draw would read the pixels anyway.
constexpr std::uint32_t kFramesKept = 120;
std::uint32_t g_frame = 0;

std::int64_t BytesOf(const SDL_Surface* surface) {
    return surface != nullptr ? static_cast<std::int64_t>(surface->pitch) * surface->h : 0;
}
} // namespace

struct Sprite::Picture {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    // The display the texture belongs to (0: none).
    std::uint32_t textureDisplay = 0;
    // Makes the same pixels again from the file; empty for pictures made in code.
    std::function<SDL_Surface*()> remake;
    // The drawn frame that last read the pixels to prepare a picture.
    std::uint32_t lastRead = 0;
    // Place in Remakable() while there is a remake.
    std::size_t listed = kUnlisted;
    static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

    // Pictures whose pixels can be let go and made again.
    static std::vector<Picture*>& Remakable() {
        // Never destroyed: sprites held by other statics leave it at exit.
        static auto* pictures = new std::vector<Picture*>;
        return *pictures;
    }
    void List() {
        if (listed == kUnlisted) {
            listed = Remakable().size();
            Remakable().push_back(this);
        }
    }
    void Unlist() {
        if (listed == kUnlisted) {
            return;
        }
        std::vector<Picture*>& list = Remakable();
        list[listed] = list.back();
        list[listed]->listed = listed;
        list.pop_back();
        listed = kUnlisted;
    }

    void Hold(SDL_Surface* pixels) {
        FreeSurface();
        surface = pixels;
        g_heldBytes += BytesOf(surface);
    }
    void FreeSurface() {
        if (surface != nullptr) {
            g_heldBytes -= BytesOf(surface);
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
};

void Sprite::Describe(TypeBuilder<Sprite>&) {}
ENGINE_DEFINE_TYPE(Sprite)

Sprite::Sprite() : _picture(std::make_unique<Picture>()) {}

Sprite::~Sprite() {
    _picture->Unlist();
    if (_picture->texture != nullptr && _picture->textureDisplay == CurrentDisplayId()) {
        render::Paint::Forget(_picture->texture);
        SDL_DestroyTexture(_picture->texture);
    }
    _picture->FreeSurface();
}

SDL_Surface* SpritePixels::Surface(const Sprite& sprite) {
    Sprite::Picture& picture = *sprite._picture;
    if (picture.surface == nullptr && picture.remake) {
        picture.Hold(picture.remake());
    }
    return picture.surface;
}

SDL_Surface* SpritePixels::SurfaceToPrepare(const Sprite& sprite) {
    if (!render::PreparedPictures::Wanted()) {
        return nullptr;
    }
    sprite._picture->lastRead = g_frame;
    return Surface(sprite);
}

bool SpritePixels::HasPicture(const Sprite& sprite) {
    return sprite._picture->surface != nullptr || sprite._picture->remake;
}

bool SpritePixels::HoldsPixels(const Sprite& sprite) {
    return sprite._picture->surface != nullptr;
}

std::int64_t SpritePixels::HeldBytes() {
    return g_heldBytes;
}

void SpritePixels::SetRemake(Sprite& sprite, std::function<SDL_Surface*()> remake) {
    Sprite::Picture& picture = *sprite._picture;
    picture.remake = std::move(remake);
    picture.lastRead = g_frame;
    if (picture.remake) {
        picture.List();
    } else {
        picture.Unlist();
    }
    // Read at load only to be sure the file decodes and to learn its size:
    // the pixels come back when something draws the sprite, so art a run
    // never shows is never held, and a scene's art is not all held at once.
    if (picture.remake) {
        picture.FreeSurface();
    }
}

void SpritePixels::EndFrame() {
    ++g_frame;
    for (Sprite::Picture* picture : Sprite::Picture::Remakable()) {
        if (picture->surface != nullptr && g_frame - picture->lastRead > kFramesKept) {
            picture->FreeSurface();
        }
    }
}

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
    sprite->_picture->Hold(surface);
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
    if (display == 0 || Surface(sprite) == nullptr) {
        return nullptr;
    }
    picture.texture = SDL_CreateTextureFromSurface(Display::Renderer(), picture.surface);
    if (picture.texture != nullptr) {
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        // Sprites are drawn larger and smaller than their pixels: nearest
        // sampling would stair-step curved edges and shimmer when scaled down.
        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
        picture.textureDisplay = display;
        // An accelerated renderer keeps its own copy and draws only from it;
        // only the software renderer prepares pictures from ours.
        if (picture.remake && !render::PreparedPictures::Wanted()) {
            picture.FreeSurface();
        }
    }
    return picture.texture;
}

} // namespace engine
