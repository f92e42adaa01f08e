#pragma once
// The render system that draws the world through the main camera: it culls
// what the camera cannot see, sorts sprite renderers and registered drawables
// together, and draws them. It runs in the render phase at order 0, between
// the display's clear and the UI canvases, and registers itself on first use;
// just before the display clears it hands it the main camera's background.

#include "engine/render/Drawable.h"

namespace engine {

class SpriteRenderer;

namespace WorldRenderer {

// Registers the render system with the engine (idempotent). Called by the
// render module on first use; callers never need it.
void EnsureRegistered();

// A drawable joins (or leaves) the sorted drawing. Adding one that is already
// there keeps its place; removing one that is not there does nothing.
void AddDrawable(Drawable& drawable);
void RemoveDrawable(Drawable& drawable);

// Sprite renderers join from their enable hook and leave from their disable hook.
void AddSprite(SpriteRenderer& renderer);
void RemoveSprite(SpriteRenderer& renderer);

// Draws the world now into the display's renderer over what is there (the
// render system calls it once a frame, after the clear). Does nothing without
// an open display or a camera.
void Render();

// What the last Render did (tests and overlays).
struct FrameStats {
    int candidates = 0; // sprites and drawables considered
    int drawn = 0;      // those that passed culling and were drawn
};
FrameStats LastFrameStats();

} // namespace WorldRenderer

} // namespace engine
