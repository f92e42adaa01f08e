#pragma once
// Internal to the UI module: draws the meshes of UI elements through SDL's
// geometry call. Elements build their triangles in their own rectangle's
// space; Submit carries them through the element's transform and the canvas's
// mapping (screen pixels, or a camera for world-space canvases) to the frame.

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Rect.h"
#include "engine/Vector.h"
#include "engine/render/CameraProjection.h"

#include <SDL.h>

#include <functional>
#include <vector>

namespace engine {
class Transform;
class RectTransform;
} // namespace engine

namespace engine::ui {

class Text;

// Where the world points of a canvas land in the frame.
struct CanvasMapping {
    bool throughCamera = false;
    int screenHeight = 720;
    CameraProjection projection;

    // SDL's frame coordinates: pixels from the top-left, y down.
    Vector2 ToRender(const Vector3& world) const {
        if (throughCamera) {
            return projection.WorldToRender(world);
        }
        return {world.x, static_cast<float>(screenHeight) - world.y};
    }
};

class UiRenderer {
public:
    void Begin(SDL_Renderer* renderer, const CanvasMapping& mapping, float pixelsPerUnit);
    void End();

    SDL_Renderer* Renderer() const { return _renderer; }
    const CanvasMapping& Mapping() const { return _mapping; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // The product of the canvas groups above the element being drawn.
    float GroupAlpha() const { return _groupAlpha; }
    void SetGroupAlpha(float alpha) { _groupAlpha = alpha; }

    // Mesh building, in the element's local space. UVs run 0..1 with v = 0 at
    // the top of the texture.
    int AddVertex(Vector2 local, Vector2 uv, const Color& color);
    void AddTriangle(int a, int b, int c);
    void AddQuad(const Rect& local, const Rect& uv, const Color& color);
    // Draws what was built through `transform` and clears it. Nothing is drawn
    // for meshes that land outside the frame or the clip.
    void Submit(const Transform& transform, SDL_Texture* texture);
    // The same for a mesh over a picture whose pixels are at hand: on the
    // software renderer its upright quads are drawn as prepared pictures
    // (render/internal/PreparedPictures.h); `texture` gives the picture's
    // texture for the rest, and is asked only if there is a rest.
    // `smooth`: the picture's texture samples bilinearly (sprites do, text does not).
    void Submit(const Transform& transform, const SDL_Surface* pixels,
                const std::function<SDL_Texture*()>& texture, bool smooth);

    // Clips everything drawn until PopClip to the rectangle (its bounding box
    // on the frame), within the clip already in force.
    void PushClip(const RectTransform& rect);
    void PopClip();
    // Whether any part of `rect` can be seen through the clips in force.
    bool Visible(const RectTransform& rect) const;

    // Texts drawn over everything: they are collected while canvases draw and
    // drawn last.
    void DeferOverlay(Text& text);
    void DrawOverlays();
    bool DrawingOverlays() const { return _drawingOverlays; }

private:
    struct Overlay {
        Ref<Text> text;
        CanvasMapping mapping;
        float pixelsPerUnit;
        float groupAlpha;
    };

    SDL_Rect Bounds(const RectTransform& rect) const;
    // The mesh's vertices into frame pixels; false when none of it can be seen.
    bool PlaceMesh(const Transform& transform);
    // Draws the quad starting at `first` (an index into the indices) as a
    // prepared picture, if it is an upright rectangle of one colour.
    bool DrawPreparedQuad(const SDL_Surface& pixels, int first, bool smooth);
    void ClearMesh();
    void ApplyClip();

    SDL_Renderer* _renderer = nullptr;
    CanvasMapping _mapping;
    float _pixelsPerUnit = 1.0f;
    float _groupAlpha = 1.0f;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    // Where each quad of the mesh starts in the indices.
    std::vector<int> _quads;
    // The triangles left over after the prepared quads.
    std::vector<int> _rest;
    std::vector<SDL_Rect> _clips;
    std::vector<Overlay> _overlays;
    bool _drawingOverlays = false;
};

} // namespace engine::ui
