#pragma once
// Identifies the display textures are made for. Textures die with their
// renderer, and window ids are never reused, so a texture of a closed display
// is told from one of the current display even when a new renderer lands at
// the same address.

#include "engine/Host.h"

#include <SDL.h>

#include <cstdint>

namespace engine::render {

// 0 while no display is open.
inline std::uint32_t CurrentDisplayId() {
    SDL_Window* window = Display::Window();
    return window != nullptr && Display::Renderer() != nullptr ? SDL_GetWindowID(window) : 0;
}

} // namespace engine::render
