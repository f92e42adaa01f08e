#pragma once
// A path for a world object: it moves to each waypoint in turn, after the
// waypoint's delay. A waypoint without its reference object is left out.

#include "TransformSequence.h"

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct WorldPositionData {
    engine::Ref<engine::Transform> Position;
    float DelayUntilStart = 0.0f;
    float Duration = 1.0f;
    engine::Ease EaseType = engine::Ease::Linear;

    static void Describe(engine::FieldListBuilder<WorldPositionData>& type);
};

class TransformWorldPositionSequence : public TransformSequence {
    ENGINE_TYPE(TransformWorldPositionSequence, TransformSequence)
public:
    engine::Routine Animation() override;
    std::vector<WorldPositionData>& WorldPositions() { return _worldPositionData; }
    float Length() const;

private:
    std::vector<WorldPositionData> _worldPositionData;
};

} // namespace game
