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
    // Draws what was built through `transform` and clears it.
    void Submit(const Transform& transform, SDL_Texture* texture);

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
    void ApplyClip();

    SDL_Renderer* _renderer = nullptr;
    CanvasMapping _mapping;
    float _pixelsPerUnit = 1.0f;
    float _groupAlpha = 1.0f;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<SDL_Rect> _clips;
    std::vector<Overlay> _overlays;
    bool _drawingOverlays = false;
};

} // namespace engine::ui
