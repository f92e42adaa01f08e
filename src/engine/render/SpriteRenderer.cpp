/*
 * Joins the world renderer while enabled and leaves it when disabled. The layer name is resolved
 * to a drawing position and cached until the name or the layer list changes.
 */
#include "SpriteRenderer.h"

#include "engine/Reflect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::_sprite)
        .Field("color", &SpriteRenderer::_color)
        .Field("flipX", &SpriteRenderer::_flipX)
        .Field("flipY", &SpriteRenderer::_flipY)
        .Field("sortingLayer", &SpriteRenderer::_sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::_sortingOrder);
}
ENGINE_DEFINE_TYPE(SpriteRenderer)

void SpriteRenderer::SetSortingLayer(std::string layer) {
    _sortingLayer = std::move(layer);
    _layersVersion = 0;
}

int SpriteRenderer::SortingLayerIndex() const {
    // Versions start at 1, so a renamed layer (version 0) is looked up again.
    if (_layersVersion != RenderSettings::LayersVersion()) {
        _sortingLayerIndex = RenderSettings::SortingLayerIndex(_sortingLayer);
        // Read after the lookup, which may itself load the settings and raise the version; the
        // earlier value would force another lookup.
        _layersVersion = RenderSettings::LayersVersion();
    }
    return _sortingLayerIndex;
}

void SpriteRenderer::OnEnabled() {
    // Fills the cached index before the renderer is added.
    SortingLayerIndex();
    WorldRenderer::AddSprite(*this);
}

void SpriteRenderer::OnDisabled() {
    WorldRenderer::RemoveSprite(*this);
}

} // namespace engine
