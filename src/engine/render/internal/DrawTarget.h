#pragma once
// What drawables draw into: the display's renderer for this frame. The
// modules that draw (particles, world-space canvases) reach SDL through it;
// the public Drawable interface only names it.

struct SDL_Renderer;

namespace engine {

class DrawTarget {
public:
    explicit DrawTarget(SDL_Renderer* renderer) : _renderer(renderer) {}
    SDL_Renderer* Renderer() const { return _renderer; }

private:
    SDL_Renderer* _renderer;
};

} // namespace engine
