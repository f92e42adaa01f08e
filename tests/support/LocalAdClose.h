#pragma once
// Closes the local network's full-screen ad the way a player does: frames run
// until its close button is there, then the mouse clicks it.

#include "engine/Core.h"
#include "engine/Host.h"
#include "engine/ads/LocalAdNetwork.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace testsupport {

// `frameSeconds` per frame, at most `maxFrames` frames of waiting.
inline void CloseLocalFullScreenAd(const engine::ads::LocalAdNetwork& network, double frameSeconds = 1.0 / 60.0,
                                   int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !network.CloseButtonPoint(); ++i) {
        engine::Engine::Frame(frameSeconds, frameSeconds);
    }
    const auto point = network.CloseButtonPoint();
    ASSERT_TRUE(point.has_value()) << "the close button never came";
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(point->x);
        e.button.y = static_cast<Sint32>(point->y);
        engine::PlatformEvents::Dispatch(e);
    }
    engine::Engine::Frame(frameSeconds, frameSeconds);
}

} // namespace testsupport
