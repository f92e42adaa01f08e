#pragma once
// Settings of the world renderer: the sorting layers in drawing order and the
// scale at which SVG sprites are rasterised.
//
// The layers come from code (RenderSettings::SetSortingLayers) or from a
// configuration asset under resources/ that is read the first time a layer is
// looked up:
//   { "type": "RenderSettings", "sortingLayers": ["Background", "Default", "Arena", "Foreground"] }
// "Default" is always a layer (first, when the list does not name it); names
// that are not layers sort as "Default". Engine::Reset() forgets both.

#include "engine/Assets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderSettings : public Asset {
    ENGINE_TYPE(RenderSettings, Asset)
public:
    void OnLoaded() override;
    const std::vector<std::string>& LayerNames() const { return _sortingLayers; }

    static void SetSortingLayers(std::vector<std::string> names);
    static const std::vector<std::string>& SortingLayers();
    // Drawing position of a layer (lower draws first); unknown names get Default's.
    static int SortingLayerIndex(std::string_view name);
    // Changes whenever the layer list does, so cached indices can be refreshed.
    static std::uint32_t LayersVersion();

    // Raster pixels per sprite pixel for SVG sprites loaded from now on. By
    // default it follows the display: its drawable height over 720 (at least
    // 1), and 1 when no display is open.
    static float DisplayScale();
    // Fixes the scale (tests, tools); 0 goes back to following the display.
    static void SetDisplayScale(float scale);

private:
    std::vector<std::string> _sortingLayers;
};

} // namespace engine
