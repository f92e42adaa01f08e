/*
 * Collects a mesh in local coordinates, maps it to render coordinates and draws it under a stack
 * of clip rectangles. Between Begin and End callers add quads or triangles; Submit then places
 * them through PlaceMesh, draws what can be seen and empties the buffers for the next element. The
 * Submit that is given pixels first tries each quad as a prepared picture through DrawPreparedQuad
 * and sends the remainder as geometry. Texts passed to DeferOverlay wait, with the state they were
 * deferred under, until DrawOverlays replays them.
 */
#include "engine/ui/internal/UiRenderer.h"

#include "engine/render/internal/Geometry.h"
#include "engine/render/internal/Paint.h"
#include "engine/render/internal/PreparedPictures.h"

#include "Text.h"

#include "engine/RectTransform.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
SDL_Color ToSdl(const Color& c) {
    return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()};
}

// Rectangles that do not meet give a zero-sized result, which PlaceMesh and Visible both treat as
// hiding everything.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) {
        return SDL_Rect{a.x, a.y, 0, 0};
    }
    return out;
}
} // namespace

void UiRenderer::Begin(SDL_Renderer* renderer, const CanvasMapping& mapping, float pixelsPerUnit) {
    _renderer = renderer;
    _mapping = mapping;
    _pixelsPerUnit = pixelsPerUnit;
    _groupAlpha = 1.0f;
    ClearMesh();
    _clips.clear();
}

// Lifts a clip that is still on the stack, so it does not carry over to whatever uses the renderer
// next.
void UiRenderer::End() {
    if (_renderer != nullptr && !_clips.empty()) {
        render::Paint::SetClip(_renderer, nullptr);
    }
    _clips.clear();
}

// Returns the vertex's index for AddTriangle. Indices start again from 0 after ClearMesh, so they
// hold only until the next Submit or Begin.
int UiRenderer::AddVertex(Vector2 local, Vector2 uv, const Color& color) {
    SDL_Vertex v;
    v.position = SDL_FPoint{local.x, local.y};
    v.color = ToSdl(color);
    v.tex_coord = SDL_FPoint{uv.x, uv.y};
    _vertices.push_back(v);
    return static_cast<int>(_vertices.size()) - 1;
}

void UiRenderer::AddTriangle(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

void UiRenderer::AddQuad(const Rect& local, const Rect& uv, const Color& color) {
    // Notes where the quad's six indices start, so Submit can tell quads from loose triangles: two
    // quads added to an empty mesh give 0 and 6.
    _quads.push_back(static_cast<int>(_indices.size()));
    // uv.y is the top edge of the texture region (v grows downwards).
    const int bl = AddVertex({local.XMin(), local.YMin()}, {uv.XMin(), uv.YMax()}, color);
    const int tl = AddVertex({local.XMin(), local.YMax()}, {uv.XMin(), uv.YMin()}, color);
    const int tr = AddVertex({local.XMax(), local.YMax()}, {uv.XMax(), uv.YMin()}, color);
    const int br = AddVertex({local.XMax(), local.YMin()}, {uv.XMax(), uv.YMax()}, color);
    AddTriangle(bl, tl, tr);
    AddTriangle(bl, tr, br);
}

void UiRenderer::ClearMesh() {
    _vertices.clear();
    _indices.clear();
    _quads.clear();
}

// Moves the vertices from local to render coordinates in place, so it may run only once per mesh;
// both Submits clear the buffers afterwards. Returns false when there is nothing worth drawing.
bool UiRenderer::PlaceMesh(const Transform& transform) {
    // An empty clip hides everything (SDL would take it for no clip at all).
    const bool clippedAway = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
    if (_renderer == nullptr || _indices.empty() || clippedAway) {
        return false;
    }
    const Matrix4x4& toWorld = transform.LocalToWorld();
    float xMin = INFINITY;
    float yMin = INFINITY;
    float xMax = -INFINITY;
    float yMax = -INFINITY;
    for (SDL_Vertex& v : _vertices) {
        const Vector2 p = _mapping.ToRender(toWorld.MultiplyPoint({v.position.x, v.position.y, 0.0f}));
        v.position = SDL_FPoint{p.x, p.y};
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    // Hidden screens wait far outside the frame, and a shrunk one has no size:
    // neither is worth handing to SDL, which would still scale them.
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    SDL_Rect visible{0, 0, width, height};
    if (!_clips.empty()) {
        visible = Intersect(visible, _clips.back());
    }
    // The bounds must span at least half a pixel each way and overlap the visible part: a mesh 0.4
    // pixels wide is dropped however tall it is.
    return xMax - xMin >= 0.5f && yMax - yMin >= 0.5f && xMax > static_cast<float>(visible.x) &&
           yMax > static_cast<float>(visible.y) && xMin < static_cast<float>(visible.x + visible.w) &&
           yMin < static_cast<float>(visible.y + visible.h);
}

void UiRenderer::Submit(const Transform& transform, SDL_Texture* texture) {
    if (PlaceMesh(transform)) {
        render::DrawGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                             _indices.data(), static_cast<int>(_indices.size()));
    }
    ClearMesh();
}

void UiRenderer::Submit(const Transform& transform, const SDL_Surface* pixels,
                        const std::function<SDL_Texture*()>& texture, bool smooth) {
    if (!PlaceMesh(transform)) {
        ClearMesh();
        return;
    }
    // Without source pixels, or while prepared pictures are not wanted, the whole mesh goes out in
    // one call. `texture` is called only once the mesh is known to be visible, and a null result
    // draws nothing.
    if (pixels == nullptr || !render::PreparedPictures::Wanted()) {
        if (SDL_Texture* whole = texture()) {
            render::DrawGeometry(_renderer, whole, _vertices.data(), static_cast<int>(_vertices.size()),
                                 _indices.data(), static_cast<int>(_indices.size()));
        }
        ClearMesh();
        return;
    }
    // Gathers the triangles that no prepared picture covered; their indices still point into the
    // full vertex list.
    _rest.clear();
    std::size_t nextQuad = 0;
    for (int i = 0; i + 2 < static_cast<int>(_indices.size());) {
        // _quads is in ascending order, so one cursor is enough. A drawn quad skips its six
        // indices; a refused one falls through, and its two triangles are added three indices at a
        // time.
        if (nextQuad < _quads.size() && _quads[nextQuad] == i) {
            nextQuad++;
            if (DrawPreparedQuad(*pixels, i, smooth)) {
                i += 6;
                continue;
            }
        }
        _rest.insert(_rest.end(), {_indices[i], _indices[i + 1], _indices[i + 2]});
        i += 3;
    }
    // The full texture is asked for only if some triangle still needs it.
    SDL_Texture* whole = _rest.empty() ? nullptr : texture();
    if (whole != nullptr) {
        render::DrawGeometry(_renderer, whole, _vertices.data(), static_cast<int>(_vertices.size()), _rest.data(),
                             static_cast<int>(_rest.size()));
    }
    ClearMesh();
}

// Draws the quad starting at index `first` as an upright picture copy. False means the caller has
// to draw it as geometry; true means it is dealt with, even if nothing was drawn.
bool UiRenderer::DrawPreparedQuad(const SDL_Surface& pixels, int first, bool smooth) {
    // AddQuad's corners: bottom-left, top-left, top-right, bottom-right.
    const SDL_Vertex& bl = _vertices[static_cast<std::size_t>(_indices[first])];
    // The six indices run bl, tl, tr, bl, tr, br, which is why the fourth corner is at first + 5.
    const SDL_Vertex& tl = _vertices[static_cast<std::size_t>(_indices[first + 1])];
    const SDL_Vertex& tr = _vertices[static_cast<std::size_t>(_indices[first + 2])];
    const SDL_Vertex& br = _vertices[static_cast<std::size_t>(_indices[first + 5])];
    const auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    const auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // A plain copy can neither rotate, skew nor blend corner colours, so such quads are refused.
    if (!same(bl.position.x, tl.position.x) || !same(tr.position.x, br.position.x) ||
        !same(bl.position.y, br.position.y) || !same(tl.position.y, tr.position.y) ||
        !sameColor(bl.color, tl.color) || !sameColor(bl.color, tr.color) || !sameColor(bl.color, br.color)) {
        return false;
    }
    const float left = std::min(tl.position.x, tr.position.x);
    const float right = std::max(tl.position.x, tr.position.x);
    const float top = std::min(tl.position.y, bl.position.y);
    const float bottom = std::max(tl.position.y, bl.position.y);
    // The pixels the quad's texture coordinates cover.
    const float u0 = std::min(tl.tex_coord.x, tr.tex_coord.x) * static_cast<float>(pixels.w);
    const float u1 = std::max(tl.tex_coord.x, tr.tex_coord.x) * static_cast<float>(pixels.w);
    const float v0 = std::min(tl.tex_coord.y, bl.tex_coord.y) * static_cast<float>(pixels.h);
    const float v1 = std::max(tl.tex_coord.y, bl.tex_coord.y) * static_cast<float>(pixels.h);
    render::PictureRequest request;
    request.source = &pixels;
    request.region.x = static_cast<int>(u0);
    request.region.y = static_cast<int>(v0);
    request.region.w = static_cast<int>(u1) - request.region.x;
    request.region.h = static_cast<int>(v1) - request.region.y;
    // Edges rounded on their own, so quads that meet (the slices of a panel)
    // share their edge without a gap or an overlap.
    const int x0 = static_cast<int>(std::lround(left));
    const int y0 = static_cast<int>(std::lround(top));
    const SDL_Rect at{x0, y0, static_cast<int>(std::lround(right)) - x0, static_cast<int>(std::lround(bottom)) - y0};
    if (at.w <= 0 || at.h <= 0 || request.region.w <= 0 || request.region.h <= 0) {
        // Returning false here would send the quad to the geometry path.
        return true; // covers no pixel
    }
    request.width = at.w;
    request.height = at.h;
    request.tint = bl.color;
    request.smooth = smooth;
    // Texture coordinates that run against the corners mirror the picture.
    request.flipX = (tl.position.x < tr.position.x) != (tl.tex_coord.x < tr.tex_coord.x);
    request.flipY = (tl.position.y < bl.position.y) != (tl.tex_coord.y < bl.tex_coord.y);
    SDL_Texture* picture = render::PreparedPictures::Get(request);
    if (picture == nullptr) {
        return false;
    }
    render::Paint::Copy(_renderer, picture, nullptr, at);
    return true;
}

// The upright box around the four corners, widened to whole pixels: 10.2 to 20.1 becomes x = 10, w
// = 11. A rotated rectangle therefore clips to its bounding box.
SDL_Rect UiRenderer::Bounds(const RectTransform& rect) const {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    float xMin = INFINITY;
    float yMin = INFINITY;
    float xMax = -INFINITY;
    float yMax = -INFINITY;
    for (const Vector3& corner : corners) {
        const Vector2 p = _mapping.ToRender(corner);
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    const int x0 = static_cast<int>(std::floor(xMin));
    const int y0 = static_cast<int>(std::floor(yMin));
    return SDL_Rect{x0, y0, std::max(0, static_cast<int>(std::ceil(xMax)) - x0),
                    std::max(0, static_cast<int>(std::ceil(yMax)) - y0)};
}

void UiRenderer::PushClip(const RectTransform& rect) {
    SDL_Rect bounds = Bounds(rect);
    if (!_clips.empty()) {
        // Each entry is already cut by those below it, so the top of the stack alone is the clip
        // in force.
        bounds = Intersect(_clips.back(), bounds);
    }
    _clips.push_back(bounds);
    ApplyClip();
}

void UiRenderer::PopClip() {
    if (!_clips.empty()) {
        _clips.pop_back();
    }
    // Puts back the enclosing clip, or lifts clipping when the stack is empty.
    ApplyClip();
}

bool UiRenderer::Visible(const RectTransform& rect) const {
    if (_clips.empty()) {
        return true;
    }
    const SDL_Rect bounds = Bounds(rect);
    return SDL_HasIntersection(&bounds, &_clips.back()) == SDL_TRUE;
}

void UiRenderer::ApplyClip() {
    if (_renderer == nullptr) {
        return;
    }
    render::Paint::SetClip(_renderer, _clips.empty() ? nullptr : &_clips.back());
}

void UiRenderer::DeferOverlay(Text& text) {
    // Copies the mapping, scale and group alpha now, because later Begin calls overwrite them
    // before the text is drawn.
    _overlays.push_back({&text, _mapping, _pixelsPerUnit, _groupAlpha});
}

void UiRenderer::DrawOverlays() {
    if (_overlays.empty()) {
        return;
    }
    _drawingOverlays = true;
    for (const Overlay& overlay : _overlays) {
        // The text may be gone by now, in which case its entry is skipped.
        if (Text* text = overlay.text.Get()) {
            Begin(_renderer, overlay.mapping, overlay.pixelsPerUnit);
            // Set after Begin, which resets the group alpha to 1.
            _groupAlpha = overlay.groupAlpha;
            text->Draw(*this);
            End();
        }
    }
    _drawingOverlays = false;
    _overlays.clear();
}

} // namespace engine::ui
