#pragma once
// A corner piece that shows its spikes once the player drives close to it,
// which makes hugging a corner risky. The corner is read from the object's tag
// so all four pieces share one animator controller.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"

namespace game {

class CornerSpikeBehaviour : public engine::Component {
    ENGINE_TYPE(CornerSpikeBehaviour, engine::Component)

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    // The animator parameter of this corner, or null for a tag that names none.
    const char* ProximityParameter() const;
    void ShowSpikes(bool shown);

    engine::Ref<engine::Transform> _cornerPieceTransform;
    engine::Ref<engine::Animator> _spikeAnimator;
    engine::Ref<engine::SceneObject> _spikesOne;
    engine::Ref<engine::SceneObject> _spikesTwo;
    float _minDistanceToSpikes = 2.0f;
};

} // namespace game
