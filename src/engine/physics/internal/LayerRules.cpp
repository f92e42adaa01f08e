/*
 * The layer matrix is one 32-bit row per layer, where bit b of row a tells whether the two
 * collide. Each change is written to both rows, so either order of layers gives the same answer.
 * Apply replaces names and matrix as a whole but leaves the ignored pairs, which belong to
 * collider slots, as they are.
 */
#include "engine/physics/internal/LayerRules.h"

#include "engine/Log.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

LayerRules::LayerRules() {
    _collisions.fill(0xFFFFFFFFu);
    _names[0] = "Default";
}

bool LayerRules::SetCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Physics2D.SetLayerCollision: layers are 0 to 31, not " + std::to_string(layerA) +
                   " and " + std::to_string(layerB));
        return false;
    }
    auto& rowA = _collisions[static_cast<std::size_t>(layerA)];
    auto& rowB = _collisions[static_cast<std::size_t>(layerB)];
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    if (((rowA & bitB) != 0) == collide) {
        return false;
    }
    // Turning off layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5. For a layer with itself
    // both references are one row, and the second write changes nothing.
    rowA = collide ? (rowA | bitB) : (rowA & ~bitB);
    rowB = collide ? (rowB | bitA) : (rowB & ~bitA);
    return true;
}

void LayerRules::SetName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("Physics2D.SetLayerName: layers are 0 to 31, not " + std::to_string(layer));
        return;
    }
    _names[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerRules::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty search would otherwise find the first of
    // them.
    if (name.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < _names.size(); ++i) {
        if (_names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& LayerRules::Name(int layer) const {
    // Static, so the reference returned for a layer out of range stays valid after the call.
    static const std::string none;
    return ValidLayer(layer) ? _names[static_cast<std::size_t>(layer)] : none;
}

void LayerRules::Apply(const PhysicsSettings& settings) {
    for (std::size_t i = 0; i < _names.size(); ++i) {
        _names[i] = i < settings.Layers().size() ? settings.Layers()[i] : std::string();
    }
    _collisions.fill(0xFFFFFFFFu);
    for (const auto& [first, second] : settings.IgnoredLayerPairs()) {
        const int a = settings.LayerIndex(first);
        const int b = settings.LayerIndex(second);
        // Pairs with an index outside 0 to 31 are skipped, which also keeps the shifts within the
        // row.
        if (ValidLayer(a) && ValidLayer(b)) {
            _collisions[static_cast<std::size_t>(a)] &= ~(1u << b);
            _collisions[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }
}

bool LayerRules::SetIgnored(SlotId a, SlotId b, bool ignore) {
    return ignore ? _ignored.Add(a, b) : _ignored.Remove(a, b);
}

} // namespace engine
