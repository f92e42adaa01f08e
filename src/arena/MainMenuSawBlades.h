#pragma once
// A big saw blade of the main-menu backdrop, turning whenever no game is being
// played (the menus, and the pause screen too).
// Its world angle is the accumulated turn, whatever its parent does.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class MainMenuSawBlades : public engine::Component {
    ENGINE_TYPE(MainMenuSawBlades, engine::Component)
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
