#pragma once
// The root of a tree of UI elements. A screen-space canvas covers the window:
// each frame its rectangle becomes the screen size divided by its scale
// factor and its world position and scale are set so that a point of the
// canvas lies on the screen pixel with the same world x and y. A world-space
// canvas is an ordinary rectangle in the world, drawn through its camera (or
// the main camera) among the sprites by its sorting layer and order.
//
// Screen-space canvases draw after the world (render order 100), lowest
// sorting order first; canvases of equal order draw in the order they were
// enabled. Inside a canvas, elements draw in hierarchy order: parents before
// children, earlier siblings first. A canvas inside another canvas is part of
// the outer one. ScreenSpaceCamera is drawn like an overlay; the camera given
// to it is kept for code that asks.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/render/Drawable.h"

#include <string>

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas : public Component, public Drawable {
    ENGINE_TYPE(Canvas, Component)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    bool IsScreenSpace() const { return _renderMode != RenderMode::WorldSpace; }
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    const std::string& GetSortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer);

    // Canvas units to screen pixels (set by a canvas scaler; 1 without one).
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float scale);
    // The camera of a world-space canvas (null: the main camera).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // The camera raycasts and point conversions use: null for screen space.
    Camera* EventCamera() const;

    // Raster pixels per canvas unit: the scale factor on screen, the camera's
    // zoom times the canvas's scale in the world.
    float PixelsPerUnit() const;
    RectTransform& GetRectTransform() const;
    // Not inside another canvas.
    bool IsRootCanvas() const;
    // When it was enabled, for ordering canvases of equal sorting order.
    std::uint64_t EnableSerial() const { return _enableSerial; }

    // Drawable (world-space canvases).
    int SortingLayerIndex() const override;
    int SortingOrder() const override { return _sortingOrder; }
    void Draw(DrawTarget& target, const CameraProjection& projection) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void UpdateWorldRegistration();

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    std::string _sortingLayer = "Default";
    Ref<Camera> _worldCamera;
    float _scaleFactor = 1.0f;
    std::uint64_t _enableSerial = 0;
    bool _inWorldRenderer = false;
    // The pixel density the layout last measured texts at.
    friend class CanvasSystem;
    float _laidOutPixelsPerUnit = 0.0f;
};

} // namespace engine::ui
