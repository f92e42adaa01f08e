#pragma once
// A spot on the arena floor that the tutorial sends the robot to. It shows
// only while a tutorial page asks for it and that tutorial is in front of a
// game, so a tutorial left half-way never leaves it lying on the floor.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace game {

class TutorialMarker : public engine::Component {
    ENGINE_TYPE(TutorialMarker, engine::Component)
public:
    // For the tutorial page's events: from when its goal is set up until it is met.
    void ShowMarker();
    void HideMarker();

    bool Visible() const { return _visible; }
    // The marker on the floor this frame, if any.
    static TutorialMarker* Showing() { return _showing.Get(); }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Apply(bool visible);

    // The art (with its own animation), switched on and off as a whole.
    engine::Ref<engine::SceneObject> _markerVisual;
    bool _requested = false;
    bool _visible = false;
    static inline engine::Ref<TutorialMarker> _showing;
};

} // namespace game
