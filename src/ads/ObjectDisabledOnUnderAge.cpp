/*
 * Switches its object on or off by the current age answer, on its first frame and again when
 * called from outside.
 */
#include "ObjectDisabledOnUnderAge.h"

#include "UIPrivacyController.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"

namespace game {

void ObjectDisabledOnUnderAge::Describe(engine::TypeBuilder<ObjectDisabledOnUnderAge>& type) {
    type.Operation("DisabledOnUnderAge", &ObjectDisabledOnUnderAge::DisabledOnUnderAge);
}
ENGINE_DEFINE_TYPE(ObjectDisabledOnUnderAge)

void ObjectDisabledOnUnderAge::OnFirstFrame() {
    DisabledOnUnderAge();
}

void ObjectDisabledOnUnderAge::DisabledOnUnderAge() {
    const UIPrivacyController* privacy = UIPrivacyController::Instance();
    // An unanswered question or a missing privacy controller does not count as under age, so the
    // object is then switched on.
    const bool underAge =
        privacy != nullptr && privacy->AgeRange() == UIPrivacyController::AgeRangeType::YoungerThanThirteen;
    Object().SetActive(!underAge);
}

} // namespace game
