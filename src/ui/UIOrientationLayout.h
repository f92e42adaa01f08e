#pragma once
// Gives a UI element a place of its own in tall and in wide windows: when the
// screen controller's orientation changes, the element's anchored position
// becomes the one set for it (a title moved below the corner buttons of a
// narrow menu, a counter moved to a second row of the head-up display), or,
// with _scaleOnly, a scale of its own (the tutorial's panel in a tall window).

#include "engine/Component.h"
#include "engine/Vector.h"

#include <optional>

namespace game {

class UIOrientationLayout : public engine::Component {
    ENGINE_TYPE(UIOrientationLayout, engine::Component)
public:
    engine::Vector2 PortraitAnchoredPosition() const { return _portraitAnchoredPosition; }
    engine::Vector2 LandscapeAnchoredPosition() const { return _landscapeAnchoredPosition; }

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Apply();

    engine::Vector2 _portraitAnchoredPosition;
    engine::Vector2 _landscapeAnchoredPosition;
    // Instead of a place, a size per orientation (a wide panel shrunk to fit a
    // tall window); the element's place is then left to whatever moves it.
    bool _scaleOnly = false;
    engine::Vector2 _portraitScale{1.0f, 1.0f};
    engine::Vector2 _landscapeScale{1.0f, 1.0f};
    std::optional<bool> _portraitApplied;
};

} // namespace game
