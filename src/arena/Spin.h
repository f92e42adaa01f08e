#pragma once
// The turning of the arena's blades and arms: an angle accumulated over time,
// applied as the world rotation about the depth axis whatever the parent does.

#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

namespace game {

inline void Spin(const engine::Ref<engine::Transform>& turned, float& zRotation, float zRotationPerSecond,
                 float seconds) {
    zRotation += zRotationPerSecond * seconds;
    if (engine::Transform* transform = turned.Get()) {
        transform->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, zRotation));
    }
}

} // namespace game
