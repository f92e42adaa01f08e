/*
 * Turns robots' trigger contacts into the one animator switch that moves a wall blade. Both
 * handlers use the same IsRobot test.
 */
#include "WallBladeDetection.h"

#include "engine/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

// The player counts here by the tag "Player Body", not by "Player" as at the starting gates.
bool IsRobot(const engine::Contact& contact) {
    const engine::SceneObject* other = contact.otherObject;
    return other != nullptr && (other->CompareTag("Player Body") || other->CompareTag("Enemy Bot"));
}

} // namespace

void WallBladeDetection::Describe(engine::TypeBuilder<WallBladeDetection>& type) {
    type.Field("_wallBladeAnimator", &WallBladeDetection::_wallBladeAnimator);
}
ENGINE_DEFINE_TYPE(WallBladeDetection)

void WallBladeDetection::OnTriggerStay(const engine::Contact& contact) {
    if (engine::Animator* animator = _wallBladeAnimator.Get(); animator != nullptr && IsRobot(contact)) {
        animator->SetBool("isWallBladeOut", true);
    }
}

// If a second robot is still inside, its next stay contact sets the switch again.
void WallBladeDetection::OnTriggerEnd(const engine::Contact& contact) {
    if (engine::Animator* animator = _wallBladeAnimator.Get(); animator != nullptr && IsRobot(contact)) {
        animator->SetBool("isWallBladeOut", false);
    }
}

} // namespace game
