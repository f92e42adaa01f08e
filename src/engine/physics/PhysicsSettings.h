#pragma once
// The project's physics settings, a configuration asset. The physics world
// applies settings/Physics.json by itself when the data has one:
//   { "type": "PhysicsSettings", "gravity": [0, -9.81],
//     "velocityIterations": 8, "positionIterations": 3,
//     "layers": ["Default", "", "", "", "", "", "", "", "Player", "Bots"],
//     "ignoredLayerPairs": [["Bots", "Bots"]] }
// "layers" names layers by index; each ignored pair names two layers whose
// colliders never touch.

#include "engine/Assets.h"
#include "engine/Vector.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class PhysicsSettings : public Asset {
    ENGINE_TYPE(PhysicsSettings, Asset)
public:
    static constexpr const char* kDefaultPath = "settings/Physics.json";

    Vector2 Gravity() const { return _gravity; }
    int VelocityIterations() const { return _velocityIterations; }
    int PositionIterations() const { return _positionIterations; }
    const std::vector<std::string>& Layers() const { return _layers; }
    const std::vector<std::array<std::string, 2>>& IgnoredLayerPairs() const { return _ignoredLayerPairs; }
    // The layer named `name` in this asset, or -1.
    int LayerIndex(const std::string& name) const;

    void OnLoaded() override;

private:
    Vector2 _gravity{0.0f, -9.81f};
    int _velocityIterations = 8;
    int _positionIterations = 3;
    std::vector<std::string> _layers{"Default"};
    std::vector<std::array<std::string, 2>> _ignoredLayerPairs;
};

} // namespace engine
