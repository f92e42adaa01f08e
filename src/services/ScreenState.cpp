#include "ScreenState.h"

#include "engine/Component.h"
#include "engine/ui/UI.h"

namespace game {

engine::ui::Canvas* ScreenState::ScreensCanvas() {
    return _controller.Get() != nullptr ? _canvas.Get() : nullptr;
}

void ScreenState::Publish(const engine::Component& controller, engine::ui::Canvas* canvas, UIType active) {
    _controller = &controller;
    _canvas = canvas;
    _active = active;
}

void ScreenState::SetActiveScreen(const engine::Component& controller, UIType active) {
    if (_controller.Get() == &controller) {
        _active = active;
    }
}

} // namespace game
