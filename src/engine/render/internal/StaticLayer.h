#pragma once
// Internal to the render module (and its tests and benchmarks): the world
// renderer's caches, which tests and benchmarks switch off to compare. The
// static layer: sprites on the camera's plane that keep still are
// drawn once into a texture and copied from it each frame, as long as they
// keep still and nothing drawn before them moves over them; the picture is
// the same either way. On by default.

namespace engine::render {

void SetStaticLayerEnabled(bool enabled);

// Turned sprites come from turned prepared pictures on the software renderer
// (on by default); off, SDL turns the upright picture every time it is drawn.
void SetTurnedPicturesEnabled(bool enabled);

struct StaticLayerStats {
    int fromLayer = 0;   // sprites of the last frame copied from the layer
    bool redrawn = false; // the layer was drawn again in the last frame
    long long redraws = 0;
};
StaticLayerStats LastStaticLayerStats();

} // namespace engine::render
