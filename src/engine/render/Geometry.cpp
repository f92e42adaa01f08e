/*
 * Draws indexed triangles, first cutting up those wider or taller than 512 pixels. DrawGeometry
 * tests the triangles with TooLarge; if none is over the limit, the caller's arrays go to
 * Paint::Geometry as they are. Otherwise AddTriangle halves each large triangle recursively and
 * gathers the pieces in one static Scratch, which is then passed on. That buffer is shared by all
 * calls, so they must not overlap.
 */
#include "engine/render/internal/Geometry.h"
#include "engine/render/internal/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

namespace {

// Below this size on screen the software renderer draws triangles correctly.
constexpr float kLargestSide = 512.0f;

struct Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// Position, texture coordinate and colour are all halved, so the pieces interpolate as the whole
// triangle did. The colour sum is taken in int because two bytes can exceed 255, and the added 1
// rounds halves up: 10 and 13 give 24 / 2 = 12.
SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mix = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((static_cast<int>(x) + y + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    m.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    return m;
}

bool TooLarge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float xMin = std::min({a.position.x, b.position.x, c.position.x});
    const float xMax = std::max({a.position.x, b.position.x, c.position.x});
    const float yMin = std::min({a.position.y, b.position.y, c.position.y});
    const float yMax = std::max({a.position.y, b.position.y, c.position.y});
    return xMax - xMin > kLargestSide || yMax - yMin > kLargestSide;
}

float SquaredLength(const SDL_Vertex& a, const SDL_Vertex& b) {
    const float dx = a.position.x - b.position.x;
    const float dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// Splits at the middle of the longest side until every piece is small enough.
void AddTriangle(Scratch& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
    // The depth limit ends the recursion even for a side that never gets short enough, such as an
    // infinite one. It allows at most 4096 pieces for one triangle.
    if (depth >= 12 || !TooLarge(a, b, c)) {
        const int base = static_cast<int>(out.vertices.size());
        out.vertices.push_back(a);
        out.vertices.push_back(b);
        out.vertices.push_back(c);
        out.indices.push_back(base);
        out.indices.push_back(base + 1);
        out.indices.push_back(base + 2);
        return;
    }
    const float ab = SquaredLength(a, b);
    const float bc = SquaredLength(b, c);
    const float ca = SquaredLength(c, a);
    // Both halves keep the corner order, so the winding stays the same. For (0,0), (1024,0),
    // (0,100) the side b-c is longest and splits at (512,50); the half with a and b is still 1024
    // wide and splits again at (512,0), which leaves three pieces at most 512 wide.
    if (ab >= bc && ab >= ca) {
        const SDL_Vertex m = Midpoint(a, b);
        AddTriangle(out, a, m, c, depth + 1);
        AddTriangle(out, m, b, c, depth + 1);
    } else if (bc >= ca) {
        const SDL_Vertex m = Midpoint(b, c);
        AddTriangle(out, a, b, m, depth + 1);
        AddTriangle(out, a, m, c, depth + 1);
    } else {
        const SDL_Vertex m = Midpoint(c, a);
        AddTriangle(out, a, b, m, depth + 1);
        AddTriangle(out, m, b, c, depth + 1);
    }
}

} // namespace

void DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount, int indicesPerPiece) {
    if (renderer == nullptr || vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    bool anyLarge = false;
    for (int i = 0; i + 2 < indexCount && !anyLarge; i += 3) {
        anyLarge = TooLarge(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
    if (!anyLarge) {
        Paint::Geometry(renderer, texture, vertices, vertexCount, indices, indexCount, indicesPerPiece);
        return;
    }
    // Kept between calls so steady frames allocate nothing.
    static Scratch scratch;
    scratch.vertices.clear();
    scratch.indices.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        AddTriangle(scratch, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], 0);
    }
    // Paint::Geometry copies these arrays while it collects a frame, so the next call may reuse
    // the buffer.
    Paint::Geometry(renderer, texture, scratch.vertices.data(), static_cast<int>(scratch.vertices.size()),
                    scratch.indices.data(), static_cast<int>(scratch.indices.size()));
}

} // namespace engine::render
