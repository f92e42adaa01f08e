#pragma once
// Which colliders may touch: the 32×32 layer matrix, the layers' names, and
// pairs of colliders told to ignore each other. Internal to the physics module.

#include "engine/Handle.h"
#include "engine/physics/internal/IgnoredPairs.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsSettings;

class LayerRules {
public:
    static constexpr int kLayers = 32;
    static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayers; }

    LayerRules();

    // Returns whether the matrix changed (contacts of those layers need
    // filtering again).
    bool SetCollision(int layerA, int layerB, bool collide);
    bool Collide(int layerA, int layerB) const {
        return ValidLayer(layerA) && ValidLayer(layerB) &&
               ((_collisions[static_cast<std::size_t>(layerA)] >> layerB) & 1u) != 0;
    }
    // The layers `layer` collides with, as bits; none for a layer out of range.
    std::uint32_t CollidingLayers(int layer) const {
        return ValidLayer(layer) ? _collisions[static_cast<std::size_t>(layer)] : 0u;
    }
    void SetName(int layer, std::string name);
    int NameToLayer(std::string_view name) const;
    const std::string& Name(int layer) const;
    // Names and matrix from the settings asset; every pair it does not list collides.
    void Apply(const PhysicsSettings& settings);

    // Returns whether the pair changed.
    bool SetIgnored(SlotId a, SlotId b, bool ignore);
    bool IsIgnored(SlotId a, SlotId b) const { return _ignored.Contains(a, b); }
    void ForgetIgnoresOf(SlotId collider) { _ignored.RemoveAllOf(collider); }

    // Layers and ignored pairs together: whether two colliders may touch.
    bool Allow(int layerA, SlotId a, int layerB, SlotId b) const {
        return Collide(layerA, layerB) && (_ignored.Empty() || !_ignored.Contains(a, b));
    }

private:
    std::array<std::uint32_t, kLayers> _collisions;
    std::array<std::string, kLayers> _names;
    IgnoredPairs _ignored;
};

} // namespace engine
