#pragma once
// The designers' drawings over the running game (`bolt-brawl --gizmos`): the
// places, areas and bounds the arena is laid out by, drawn as wire shapes
// every frame from what the scene holds at that moment. A new drawing is one
// function and one row (GizmoDrawings.cpp).

#include <span>

namespace app {

struct GizmoDrawing {
    const char* name;
    void (*draw)();
};

std::span<const GizmoDrawing> GizmoDrawings();

// Switches the gizmo layer on with every drawing of the table.
void ShowGizmoDrawings();

} // namespace app
