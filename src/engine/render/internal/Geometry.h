#pragma once
// Textured triangles drawn through SDL. SDL's software renderer reads outside
// the texture for some large triangles over a large texture (a full-screen
// picture at 1920 x 1080 is enough), so triangles wider or taller than a few
// hundred pixels are split first; the picture looks the same.
// `indicesPerPiece` as for Paint::Geometry.

#include <SDL.h>

namespace engine::render {

void DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount, int indicesPerPiece = 0);

} // namespace engine::render
