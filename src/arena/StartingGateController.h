#pragma once
// One of the arena's entrance gates. While a robot (tag "Player" or
// "Enemy Bot") stays in its trigger and the starting light reports ready, the
// door opens ("isOpeningGate") and the pusher pushes ("isPushingBot"); when
// such a robot leaves, both close, whether the game is ready or not.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"

namespace game {

class StartingGateController : public engine::Component {
    ENGINE_TYPE(StartingGateController, engine::Component)

protected:
    void OnTriggerStay(const engine::Contact& contact) override;
    void OnTriggerEnd(const engine::Contact& contact) override;

private:
    void SetGate(bool open);

    engine::Ref<engine::Animator> _gateAnimator;
    engine::Ref<engine::Animator> _botPusherAnimator;
};

} // namespace game
