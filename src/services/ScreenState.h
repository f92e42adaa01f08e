#pragma once
// Which screen is in front, for the parts below the screens that react to it
// every frame: the world, the arena, the joystick, the camera and the audio.
// The screen controller publishes the top of its stack and its canvas here;
// while no screen controller runs (a scene without screens) there is no
// screen, and each reader falls back as it would without screens.

#include "engine/Handle.h"

#include <optional>
#include <vector>

namespace engine {
class Component;
namespace ui {
class Canvas;
}
} // namespace engine

namespace game {

// The screens of the screen stack (UIController::UIType).
enum class UIType {
    Display = 0,
    Game = 1,
    Privacy = 2,
    MainMenu = 3,
    Options = 4,
    Credits = 5,
    Shop = 6,
    Mission = 7,
    Pause = 8,
    GameOver = 9,
    Tutorial = 10,
    RateGame = 11,
    Confirm = 12,
    Info = 13,
};

// How the screens are laid out: their wide layouts or their tall ones.
enum class ScreenLayout { Wide = 0, Tall = 1 };

// The window edge an ad banner runs along, while one shows there.
enum class BannerEdge { None, Top, Bottom };

class ScreenState {
public:
    ScreenState() = delete;

    // The screen in front; none while no screen controller runs.
    static std::optional<UIType> ActiveScreen() {
        if (_controller.Get() == nullptr) {
            return std::nullopt;
        }
        return _active;
    }
    // False while no screen controller runs.
    static bool ActiveScreenIs(UIType screen) { return _controller.Get() != nullptr && _active == screen; }
    // Whether `screen` is on the stack, in front or under others (the game
    // screen stays under the pause and game-over screens); false while no
    // screen controller runs.
    static bool ScreenOpen(UIType screen);
    // The screens' layout; none while no screen controller runs.
    static std::optional<ScreenLayout> Layout() {
        if (_controller.Get() == nullptr) {
            return std::nullopt;
        }
        return _layout;
    }
    // The canvas the screens are drawn on; null without a screen controller.
    static engine::ui::Canvas* ScreensCanvas();

    // True while the screen in front lets the game play on beneath it (a
    // tutorial page with a goal to meet in the arena): the world and the arena
    // then run as if the game screen were in front.
    static bool GameRunsUnderActiveScreen() {
        return _controller.Get() != nullptr && _runsUnder.Get() != nullptr && _runsUnderScreen == _active;
    }
    // For a screen: the game runs beneath `screen` while it is in front (until
    // `owner` is gone or it says otherwise).
    static void LetGameRunUnder(const engine::Component& owner, UIType screen, bool run);

    // For the screen controller: `controller` becomes the publisher (until its
    // object is gone), and only it may change the screen in front.
    static void Publish(const engine::Component& controller, engine::ui::Canvas* canvas, ScreenLayout layout);
    // The whole stack, lowest first; the last one is in front (none: Display).
    static void SetScreens(const engine::Component& controller, const std::vector<UIType>& stack);
    static void SetLayout(const engine::Component& controller, ScreenLayout layout);

    // The ad banner's band, for the camera to keep the arena clear of it: the
    // edge and the band's height in window pixels. None once `owner` is gone.
    static void SetBanner(const engine::Component& owner, BannerEdge edge, float heightPixels);
    static BannerEdge BannerEdgeShown() { return _bannerOwner.Get() != nullptr ? _bannerEdge : BannerEdge::None; }
    static float BannerHeightPixels() { return BannerEdgeShown() != BannerEdge::None ? _bannerHeight : 0.0f; }

private:
    // Handles, so the state reads as "no screens" by itself once the
    // controller's object is gone (a scene change, an engine reset in tests).
    static inline engine::Ref<const engine::Component> _controller;
    static inline engine::Ref<engine::ui::Canvas> _canvas;
    static inline UIType _active = UIType::Display;
    static inline std::vector<UIType> _stack;
    static inline ScreenLayout _layout = ScreenLayout::Wide;
    static inline engine::Ref<const engine::Component> _bannerOwner;
    static inline BannerEdge _bannerEdge = BannerEdge::None;
    static inline float _bannerHeight = 0.0f;
    static inline engine::Ref<const engine::Component> _runsUnder;
    static inline UIType _runsUnderScreen = UIType::Display;
};

} // namespace game
