// Large textured triangles through the software renderer.

#include "RenderFixture.h"

#include "engine/Host.h"
#include "engine/render/internal/Geometry.h"

namespace rendertest {
namespace {

class GeometryTest : public RenderTest {};

TEST_F(GeometryTest, FullHdPictureFromALargeTextureDrawsWhole) {
    SDL_Renderer* renderer = engine::Display::Renderer();
    // A frame as large as a 1920 x 1080 window, and a picture as large as a
    // full-screen vignette: the size at which SDL alone reads past the texture.
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 1920, 1080);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
    SDL_Texture* picture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);

    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex quad[4] = {{{0, 1080}, white, {0, 1}},
                                {{0, 0}, white, {0, 0}},
                                {{1920, 0}, white, {1, 0}},
                                {{1920, 1080}, white, {1, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderTarget(renderer, frame);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    engine::render::DrawGeometry(renderer, picture, quad, 4, indices, 6);

    Uint32 pixels[3] = {};
    const SDL_Rect samples[3] = {{5, 5, 1, 1}, {960, 540, 1, 1}, {1914, 1074, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(SDL_RenderReadPixels(renderer, &samples[i], SDL_PIXELFORMAT_ABGR8888, &pixels[i], 4), 0);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(picture);
    SDL_DestroyTexture(frame);
    for (const Uint32 p : pixels) {
        EXPECT_EQ(p & 0x00FFFFFFu, 0x0000FF00u) << std::hex << p;
    }
}

} // namespace
} // namespace rendertest
