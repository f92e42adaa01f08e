/*
 * Binds the settings' data fields to members and checks the loaded values. OnLoaded throws a
 * DataError naming the asset's path and the field at the first bad value. Layer pairs are stored
 * as names and resolved through LayerIndex, so they depend on the layer list of this same asset,
 * not on names set in the world.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/Reflect.h"

namespace engine {

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& type) {
    type.Field("gravity", &PhysicsSettings::_gravity)
        .Field("velocityIterations", &PhysicsSettings::_velocityIterations)
        .Field("positionIterations", &PhysicsSettings::_positionIterations)
        .Field("layers", &PhysicsSettings::_layers)
        .Field("ignoredLayerPairs", &PhysicsSettings::_ignoredLayerPairs);
}
ENGINE_DEFINE_TYPE(PhysicsSettings)

int PhysicsSettings::LayerIndex(const std::string& name) const {
    // Empty entries stand for unnamed layers, so an empty name must not match one. With "Default",
    // "", "Player", the name "Player" gives 2 and "" gives -1.
    if (name.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        // If a name occurs twice, the lower index wins.
        if (_layers[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PhysicsSettings::OnLoaded() {
    // A LayerMask has one bit per layer, so a 33rd name would have no bit.
    if (_layers.size() > 32) {
        throw DataError(Path(), "", "layers", "there are 32 layers, not " + std::to_string(_layers.size()));
    }
    if (_velocityIterations < 1) {
        throw DataError(Path(), "", "velocityIterations", "must be at least 1");
    }
    if (_positionIterations < 1) {
        throw DataError(Path(), "", "positionIterations", "must be at least 1");
    }
    for (std::size_t i = 0; i < _ignoredLayerPairs.size(); ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            const std::string& name = _ignoredLayerPairs[i][j];
            if (LayerIndex(name) < 0) {
                throw DataError(Path(), "",
                                "ignoredLayerPairs[" + std::to_string(i) + "][" + std::to_string(j) + "]",
                                "unknown layer '" + name + "'");
            }
        }
    }
}

} // namespace engine
