#pragma once
// Anything that draws into the world among sprites: particle systems,
// world-space canvases, debug shapes. A drawable registers itself with the
// world renderer (usually when its component is enabled) and removes itself
// before it goes away (when disabled or destroyed). Each frame the renderer
// sorts sprites and drawables together by sorting layer, then by order in the
// layer, then by when they were registered (sprites: when they were enabled),
// and calls Draw in that order.
//
//   class ParticleSystem : public Component, public Drawable { ... };
//   void ParticleSystem::OnEnabled() { WorldRenderer::AddDrawable(*this); }
//   void ParticleSystem::OnDisabled() { WorldRenderer::RemoveDrawable(*this); }
//
// Sorting layer indices come from RenderSettings::SortingLayerIndex(name); the
// layer list rarely changes, but when RenderSettings::LayersVersion() moves on
// a cached index should be looked up again.

#include "engine/Rect.h"
#include "engine/render/CameraProjection.h"

#include <optional>

namespace engine {

// The frame being drawn; the render module's own (modules that draw include
// engine/render/internal/DrawTarget.h).
class DrawTarget;

class Drawable {
public:
    virtual ~Drawable() = default;

    virtual int SortingLayerIndex() const = 0;
    virtual int SortingOrder() const = 0;
    // Where the drawable lies on the z = 0 plane, for culling. Nothing means it
    // is always drawn (it culls itself or covers the screen).
    virtual std::optional<Rect> WorldBounds() const { return std::nullopt; }
    // Draws with the main camera's projection. The renderer's draw colour and
    // blend mode are the drawable's to change; textures it tints it tints itself.
    virtual void Draw(DrawTarget& target, const CameraProjection& projection) = 0;
};

} // namespace engine
