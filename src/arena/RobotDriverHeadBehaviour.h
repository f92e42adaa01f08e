#pragma once
// The robot driver's head above the arena, always turned to watch the
// player's robot.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace game {

class RobotDriverHeadBehaviour : public engine::Component {
    ENGINE_TYPE(RobotDriverHeadBehaviour, engine::Component)

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Transform> _headTransform;
};

} // namespace game
