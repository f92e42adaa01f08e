/*
 * Drives one corner's spikes from the state of the game. While a game runs, each frame shows both
 * spike objects and tells the animator whether the player is near, so the animator does the moving
 * and this class just supplies one bool. On the menu and game-over screens the spike objects are
 * hidden.
 */
#include "CornerSpikeBehaviour.h"

#include "ArenaConnections.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"

namespace game {

void CornerSpikeBehaviour::Describe(engine::TypeBuilder<CornerSpikeBehaviour>& type) {
    type.Field("_spikesOne", &CornerSpikeBehaviour::_spikesOne)
        .Field("_spikesTwo", &CornerSpikeBehaviour::_spikesTwo)
        .Field("_minDistanceToSpikes", &CornerSpikeBehaviour::_minDistanceToSpikes);
}
ENGINE_DEFINE_TYPE(CornerSpikeBehaviour)

void CornerSpikeBehaviour::OnCreated() {
    _cornerPieceTransform = &GetTransform();
    _spikeAnimator = GetComponent<engine::Animator>();
}

// Each corner has its own bool in the shared controller, so setting one does not stir the other
// three.
const char* CornerSpikeBehaviour::ProximityParameter() const {
    const engine::SceneObject& self = Object();
    if (self.CompareTag("Top Left Corner Piece")) {
        return "isBotCloseToTopLeftSpikes";
    }
    if (self.CompareTag("Top Right Corner Piece")) {
        return "isBotCloseToTopRightSpikes";
    }
    if (self.CompareTag("Bottom Left Corner Piece")) {
        return "isBotCloseToBottomLeftSpikes";
    }
    if (self.CompareTag("Bottom Right Corner Piece")) {
        return "isBotCloseToBottomRightSpikes";
    }
    return nullptr;
}

// Called every frame, so it touches an object just when its state differs; an unset reference is
// passed over.
void CornerSpikeBehaviour::ShowSpikes(bool shown) {
    for (const engine::Ref<engine::SceneObject>& spikes : {_spikesOne, _spikesTwo}) {
        if (engine::SceneObject* s = spikes.Get(); s != nullptr && s->ActiveSelf() != shown) {
            s->SetActive(shown);
        }
    }
}

void CornerSpikeBehaviour::OnFrame() {
    const WorldController* world = WorldController::Instance();
    if (world != nullptr && world->GamePlaying()) {
        // Comes before the early return below, so a piece with an unknown tag still shows its
        // spikes, without the animation.
        ShowSpikes(true);
        const char* parameter = ProximityParameter();
        engine::Animator* animator = _spikeAnimator.Get();
        const engine::Transform* player = ArenaPlayerTransform();
        const engine::Transform* corner = _cornerPieceTransform.Get();
        if (parameter == nullptr || animator == nullptr || corner == nullptr) {
            return;
        }
        // The limit itself counts as close: with the default of 2, a player 2 units away is close
        // and one at 2.1 is not. No player means not close, which clears the bool.
        const bool close =
            player != nullptr &&
            engine::Vector3::Distance(player->Position(), corner->Position()) <= _minDistanceToSpikes;
        animator->SetBool(parameter, close);
        return;
    }
    // On any other screen the spikes stay as they were.
    const ArenaScreen screen = ArenaActiveScreen();
    if (screen == ArenaScreen::GameOver || screen == ArenaScreen::MainMenu) {
        ShowSpikes(false);
    }
}

} // namespace game
