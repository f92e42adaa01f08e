/*
 * Points the head's up axis at the player's robot every frame, and leaves the head as it is when
 * either transform is missing.
 */
#include "RobotDriverHeadBehaviour.h"

#include "ArenaConnections.h"

#include "engine/Quaternion.h"
#include "engine/Reflect.h"

namespace game {

void RobotDriverHeadBehaviour::Describe(engine::TypeBuilder<RobotDriverHeadBehaviour>&) {}
ENGINE_DEFINE_TYPE(RobotDriverHeadBehaviour)

void RobotDriverHeadBehaviour::OnCreated() {
    _headTransform = &GetTransform();
}

void RobotDriverHeadBehaviour::OnFrame() {
    engine::Transform* head = _headTransform.Get();
    const engine::Transform* player = ArenaPlayerTransform();
    if (head == nullptr || player == nullptr) {
        return;
    }
    const engine::Vector3 toPlayer = player->Position() - head->Position();
    // Closer than 0.00001 units there is no usable direction, so the last rotation stays.
    if (toPlayer.SqrMagnitude() < 1e-10f) {
        return;
    }
    head->SetRotation(engine::Quaternion::LookRotation(head->Forward(), toPlayer));
}

} // namespace game
