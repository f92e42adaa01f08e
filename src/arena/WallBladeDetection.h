#pragma once
// The sensor in front of a wall blade: while the player's body or a bot stays
// in its trigger the blade springs out ("isWallBladeOut"), and it goes back
// when such a robot leaves. The blade's own collider carries the tag
// "Wall Blade", which the robots count as a hit.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"

namespace game {

class WallBladeDetection : public engine::Component {
    ENGINE_TYPE(WallBladeDetection, engine::Component)

protected:
    void OnTriggerStay(const engine::Contact& contact) override;
    void OnTriggerEnd(const engine::Contact& contact) override;

private:
    engine::Ref<engine::Animator> _wallBladeAnimator;
};

} // namespace game
