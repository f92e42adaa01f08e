#pragma once
// An offscreen display for tests that draw and read pixels back. It stays open
// for the rest of the test program; the first size asked for wins.

#include "engine/Display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

inline void OpenTestDisplay(int width, int height) {
    if (engine::Display::IsOpen()) {
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Software frames only: no GL context is needed to read pixels back, and
    // the system's GL libraries would otherwise leak at exit under the sanitizers.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    engine::Display::Options options;
    options.width = width;
    options.height = height;
    options.headless = true;
    ASSERT_EQ(engine::Display::Open(options), "");
}

} // namespace testsupport
