#pragma once
// Draws a sprite at its object's transform in world space, tinted by a colour.
// Renderers are drawn by sorting layer, then order in layer, then by when they
// were enabled; only renderers on active objects that are enabled are drawn.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <string>

namespace engine {

class SpriteRenderer : public Component {
    ENGINE_TYPE(SpriteRenderer, Component)
public:
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = AssetRef<Sprite>(sprite); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlipX(bool flip) { _flipX = flip; }
    void SetFlipY(bool flip) { _flipY = flip; }
    // Sorting layers are named in the render settings; unknown names sort as "Default".
    const std::string& SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(std::string layer);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The drawing position of its sorting layer (see RenderSettings).
    int SortingLayerIndex() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    AssetRef<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    std::string _sortingLayer = "Default";
    int _sortingOrder = 0;
    mutable int _sortingLayerIndex = 0;
    // The layer list the index was looked up in.
    mutable std::uint32_t _layersVersion = 0;

    // Kept by the world renderer: the place in its list of enabled renderers
    // and the tie-break for equal sorting keys.
    friend struct SpriteRenderList;
    int _renderListIndex = -1;
    std::uint64_t _drawSequence = 0;
};

} // namespace engine
