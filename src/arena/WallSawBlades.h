#pragma once
// A saw blade half sunk in a wall, turning while a game is being played.
// Its world angle is the accumulated turn, whatever its parent does.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class WallSawBlades : public engine::Component {
    ENGINE_TYPE(WallSawBlades, engine::Component)
public:
    float ZRotation() const { return _zRotation; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> _sawBladeTransform;
    float _zRotationPerSecond = 90.0f;
    float _zRotation = 0.0f;
};

} // namespace game
