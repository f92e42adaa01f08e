#include "TutorialMarker.h"

#include "flow/WorldController.h"

#include "engine/Reflect.h"

namespace game {

void TutorialMarker::Describe(engine::TypeBuilder<TutorialMarker>& type) {
    type.Field("_markerVisual", &TutorialMarker::_markerVisual)
        .Operation("ShowMarker", &TutorialMarker::ShowMarker)
        .Operation("HideMarker", &TutorialMarker::HideMarker);
}
ENGINE_DEFINE_TYPE(TutorialMarker)

void TutorialMarker::OnCreated() {
    Apply(false);
}

void TutorialMarker::ShowMarker() {
    _requested = true;
}

void TutorialMarker::HideMarker() {
    _requested = false;
    Apply(false);
}

void TutorialMarker::OnFrame() {
    const WorldController* world = WorldController::Instance();
    // A request lasts as long as the tutorial stays in front: one given up
    // half-way must not bring the marker back with its first page next time.
    if (world == nullptr || !world->GameTutorial()) {
        _requested = false;
    }
    Apply(_requested);
}

void TutorialMarker::OnDisabled() {
    Apply(false);
}

void TutorialMarker::Apply(bool visible) {
    _visible = visible;
    if (engine::SceneObject* art = _markerVisual.Get(); art != nullptr && art->ActiveSelf() != visible) {
        art->SetActive(visible);
    }
    if (visible) {
        _showing = this;
    } else if (_showing.Get() == this) {
        _showing = nullptr;
    }
}

} // namespace game
