#pragma once
// What drawables draw into: the display's renderer for this frame. The
// modules that draw (particles, world-space canvases) reach SDL through it;
// the public Drawable interface only names it.

struct SDL_Renderer;

namespace engine {

class DrawTarget {
public:
    explicit DrawTarget(SDL_Renderer* renderer) : _renderer(renderer) {}
    // For drawing through render::Paint (render/internal/Paint.h).
    SDL_Renderer* PaintRenderer() const { return _renderer; }
    // For drawing with SDL's own calls: what the frame holds back is painted
    // first, and the rest of the frame goes straight to SDL.
    SDL_Renderer* Renderer() const;

private:
    SDL_Renderer* _renderer;
};

} // namespace engine
