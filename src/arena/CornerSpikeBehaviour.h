#pragma once
// A corner piece of the arena with its spikes. During play the spikes show
// and come out ("isBotCloseTo…Spikes", by the corner named in the object's
// tag) while the player's robot is within _minDistanceToSpikes of the piece;
// the main menu and the game-over screen hide them. The spikes' colliders
// carry the tag "Wall Spikes": they hurt the player and turn bots away.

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
