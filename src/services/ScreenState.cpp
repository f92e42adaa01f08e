/*
 * Keeps one shared record of the screen stack, its layout and canvas, and the banner's band.
 * Publish has to come first, because SetScreens and SetLayout silently ignore a controller that is
 * not the published one.
 */
#include "ScreenState.h"

#include "engine/Component.h"
#include "engine/ui/UI.h"

#include <algorithm>

namespace game {

bool ScreenState::ScreenOpen(UIType screen) {
    return _controller.Get() != nullptr && std::find(_stack.begin(), _stack.end(), screen) != _stack.end();
}

engine::ui::Canvas* ScreenState::ScreensCanvas() {
    return _controller.Get() != nullptr ? _canvas.Get() : nullptr;
}

void ScreenState::Publish(const engine::Component& controller, engine::ui::Canvas* canvas, ScreenLayout layout) {
    _controller = &controller;
    _canvas = canvas;
    _active = UIType::Display;
    // A new publisher starts with an empty stack, so the previous controller's screens do not
    // count as open before its first SetScreens call.
    _stack.clear();
    _layout = layout;
}

void ScreenState::LetGameRunUnder(const engine::Component& owner, UIType screen, bool run) {
    if (run) {
        _runsUnder = &owner;
        _runsUnderScreen = screen;
    } else if (_runsUnder.Get() == &owner) {
        // Only the latest owner can withdraw: if A asks and then B, a later call from A with run
        // false leaves B's request standing.
        _runsUnder = nullptr;
    }
}

void ScreenState::SetScreens(const engine::Component& controller, const std::vector<UIType>& stack) {
    if (_controller.Get() == &controller) {
        _stack = stack;
        _active = stack.empty() ? UIType::Display : stack.back();
    }
}

void ScreenState::SetLayout(const engine::Component& controller, ScreenLayout layout) {
    if (_controller.Get() == &controller) {
        _layout = layout;
    }
}

void ScreenState::SetBanner(const engine::Component& owner, BannerEdge edge, float heightPixels) {
    _bannerOwner = &owner;
    // A height of 0 or less means no banner: Top with -5 is stored as None and 0.
    _bannerEdge = heightPixels > 0.0f ? edge : BannerEdge::None;
    _bannerHeight = std::max(0.0f, heightPixels);
}

} // namespace game
