#include "engine/ui/internal/UiRenderer.h"

#include "engine/render/internal/Geometry.h"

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
    _vertices.clear();
    _indices.clear();
    _clips.clear();
}

void UiRenderer::End() {
    if (_renderer != nullptr && !_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    _clips.clear();
}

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
    // uv.y is the top edge of the texture region (v grows downwards).
    const int bl = AddVertex({local.XMin(), local.YMin()}, {uv.XMin(), uv.YMax()}, color);
    const int tl = AddVertex({local.XMin(), local.YMax()}, {uv.XMin(), uv.YMin()}, color);
    const int tr = AddVertex({local.XMax(), local.YMax()}, {uv.XMax(), uv.YMin()}, color);
    const int br = AddVertex({local.XMax(), local.YMin()}, {uv.XMax(), uv.YMax()}, color);
    AddTriangle(bl, tl, tr);
    AddTriangle(bl, tr, br);
}

void UiRenderer::Submit(const Transform& transform, SDL_Texture* texture) {
    // An empty clip hides everything (SDL would take it for no clip at all).
    const bool clippedAway = !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
    if (_renderer != nullptr && !_indices.empty() && !clippedAway) {
        const Matrix4x4& toWorld = transform.LocalToWorld();
        for (SDL_Vertex& v : _vertices) {
            const Vector2 p = _mapping.ToRender(toWorld.MultiplyPoint({v.position.x, v.position.y, 0.0f}));
            v.position = SDL_FPoint{p.x, p.y};
        }
        render::DrawGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
    }
    _vertices.clear();
    _indices.clear();
}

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
        bounds = Intersect(_clips.back(), bounds);
    }
    _clips.push_back(bounds);
    ApplyClip();
}

void UiRenderer::PopClip() {
    if (!_clips.empty()) {
        _clips.pop_back();
    }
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
    SDL_RenderSetClipRect(_renderer, _clips.empty() ? nullptr : &_clips.back());
}

void UiRenderer::DeferOverlay(Text& text) {
    _overlays.push_back({&text, _mapping, _pixelsPerUnit, _groupAlpha});
}

void UiRenderer::DrawOverlays() {
    if (_overlays.empty()) {
        return;
    }
    _drawingOverlays = true;
    for (const Overlay& overlay : _overlays) {
        if (Text* text = overlay.text.Get()) {
            Begin(_renderer, overlay.mapping, overlay.pixelsPerUnit);
            _groupAlpha = overlay.groupAlpha;
            text->Draw(*this);
            End();
        }
    }
    _drawingOverlays = false;
    _overlays.clear();
}

} // namespace engine::ui
