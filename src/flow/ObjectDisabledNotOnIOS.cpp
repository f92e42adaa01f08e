/*
 * Switches off its own scene object on creation, without testing the platform; there are no fields
 * to load.
 */
#include "ObjectDisabledNotOnIOS.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"

namespace game {

void ObjectDisabledNotOnIOS::Describe(engine::TypeBuilder<ObjectDisabledNotOnIOS>&) {}
ENGINE_DEFINE_TYPE(ObjectDisabledNotOnIOS)

void ObjectDisabledNotOnIOS::OnCreated() {
    Object().SetActive(false);
}

} // namespace game
