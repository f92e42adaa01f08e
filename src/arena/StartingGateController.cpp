/*
 * Drives an entrance gate's two animators from trigger contacts. Opening waits for StartingLight,
 * closing does not, and both go through SetGate, so door and pusher are given the same value.
 */
#include "StartingGateController.h"

#include "StartingLight.h"

#include "engine/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {

bool IsRobot(const engine::Contact& contact) {
    const engine::SceneObject* other = contact.otherObject;
    return other != nullptr && (other->CompareTag("Player") || other->CompareTag("Enemy Bot"));
}

} // namespace

void StartingGateController::Describe(engine::TypeBuilder<StartingGateController>& type) {
    type.Field("_gateAnimator", &StartingGateController::_gateAnimator)
        .Field("_botPusherAnimator", &StartingGateController::_botPusherAnimator);
}
ENGINE_DEFINE_TYPE(StartingGateController)

void StartingGateController::SetGate(bool open) {
    // Either animator may be missing; the other is still set.
    if (engine::Animator* gate = _gateAnimator.Get()) {
        gate->SetBool("isOpeningGate", open);
    }
    if (engine::Animator* pusher = _botPusherAnimator.Get()) {
        pusher->SetBool("isPushingBot", open);
    }
}

// Uses the repeated stay contact because a robot may already be waiting inside when the light
// turns ready; the next stay contact then opens the gate.
void StartingGateController::OnTriggerStay(const engine::Contact& contact) {
    const StartingLight* light = StartingLight::Instance();
    if (IsRobot(contact) && light != nullptr && light->IsGameReady()) {
        SetGate(true);
    }
}

void StartingGateController::OnTriggerEnd(const engine::Contact& contact) {
    if (IsRobot(contact)) {
        SetGate(false);
    }
}

} // namespace game
