#pragma once
// Marks a scene object that belongs to another platform's build: the object
// switches itself off as soon as it is created.

#include "engine/Component.h"

namespace game {

class ObjectDisabledNotOnIOS : public engine::Component {
    ENGINE_TYPE(ObjectDisabledNotOnIOS, engine::Component)

protected:
    void OnCreated() override;
};

} // namespace game
