#pragma once
// Marks an object that players younger than thirteen must not see: it is
// switched off on its first frame, and whenever the privacy answer is
// applied, when the age range is YoungerThanThirteen (and on otherwise).

#include "engine/Component.h"

namespace game {

class ObjectDisabledOnUnderAge : public engine::Component {
    ENGINE_TYPE(ObjectDisabledOnUnderAge, engine::Component)
public:
    void DisabledOnUnderAge();

protected:
    void OnFirstFrame() override;
};

} // namespace game
