#pragma once
// Internal to the UI module: the systems that lay out, route pointers to and
// draw the canvases, and the lists of live UI components they work on.
//   early frame, order 100 (after input): layout, then pointer events
//   render, order -10 (before the world): layout, button tints
//   render, order 100 (after the world): screen-space canvases, then texts
//     drawn over everything
// World-space canvases draw among the sprites, through the world renderer.

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"
#include "engine/render/CameraProjection.h"
#include "UiRenderer.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
class Selectable;

class CanvasSystem {
public:
    static CanvasSystem& Get();
    // Joins the frame (idempotent).
    void Install();
    void Reset();

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // A canvas's render mode, sorting order or layer changed.
    void CanvasesChanged() { _canvasesChanged = true; }
    void AddLayoutGroup(LayoutGroup& group);
    void RemoveLayoutGroup(LayoutGroup& group);
    void AddSizeFitter(ContentSizeFitter& fitter);
    void RemoveSizeFitter(ContentSizeFitter& fitter);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    // The enabled graphics that take pointer rays; the rest are never tried.
    void AddRaycastTarget(Graphic& graphic);
    void RemoveRaycastTarget(Graphic& graphic);
    std::uint64_t NextSerial() { return ++_serial; }

    // Canvas roots follow the screen, then the layout groups and size fitters
    // around what changed since the last pass run.
    void UpdateLayout();
    // Something at `changed` that layout reads changed: what it asks for, how
    // its group places children, its rectangle, its place or its being on.
    // The next pass lays out the top of the chain of layout groups it sits in
    // and everything below.
    void MarkLayout(const Transform& changed);
    // Layout groups and size fitters run since the start (tests, benchmarks).
    std::uint64_t LayoutRuns() const { return _layoutRuns; }
    // The top-most graphic that takes pointer rays at this screen point.
    Graphic* Raycast(Vector2 screenPoint);

    void DrawScreenCanvases();
    void DrawWorldCanvas(Canvas& canvas, SDL_Renderer* renderer, const CameraProjection& projection);

private:
    CanvasSystem();

    class Phase final : public System {
    public:
        explicit Phase(void (*run)()) : _run(run) {}
        void Run(SystemPhase) override { _run(); }

    private:
        void (*_run)();
    };

    void FitScreenCanvas(Canvas& canvas, int width, int height);
    void SortCanvases();
    void DrawNode(const Transform& node, float alpha);
    void UpdateSelectables();

    // A raycast candidate, the root canvas it sits under and that canvas's
    // place among the root canvases, top-most first (the last place: none).
    struct Target {
        Graphic* graphic;
        const Transform* canvasNode = nullptr;
        std::size_t place = 0;
    };
    // Finds every target's root canvas and orders the targets by it, when
    // the hierarchy, the root canvases or the targets changed.
    void SortTargets();

    bool _installed = false;
    Phase _early;
    Phase _prepare;
    Phase _draw;

    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _screenOrder; // root screen-space canvases, drawing order
    std::vector<Canvas*> _worldOrder;  // root world-space canvases, drawing order
    std::vector<Canvas*> _previousScreenOrder;
    std::vector<Canvas*> _previousWorldOrder;
    // The orders are sorted again only after a canvas came, went or changed,
    // or the hierarchy changed (which canvases are roots).
    bool _canvasesChanged = true;
    std::uint64_t _canvasesEpoch = 0;
    std::vector<LayoutGroup*> _groups;
    std::vector<ContentSizeFitter*> _fitters;
    std::vector<Selectable*> _selectables;
    std::vector<Selectable*> _selectablesCopy;
    std::vector<Target> _targets; // enabled raycast targets, by canvas once sorted
    bool _targetsSorted = false;
    std::uint64_t _targetsEpoch = 0;      // the hierarchy epoch they were sorted at
    std::uint64_t _targetsGeneration = 0; // and _canvasGeneration then
    // Changes whenever the root canvases (the two order lists) change.
    std::uint64_t _canvasGeneration = 1;
    struct RayCanvas {
        const Transform* node;
        const Camera* camera; // what world-space canvases cast through
        bool screen;
    };
    std::vector<RayCanvas> _rayCanvases; // every root canvas, top-most first
    struct LayoutEntry {
        int depth;
        bool group; // fitters first on the same object
        std::size_t index;
        Component* component;
    };
    std::vector<LayoutEntry> _layoutEntries;
    // Tops of the chains marked since the last pass; all of them once too
    // many were marked to be worth telling apart (or nothing has run yet).
    std::vector<Ref<const Transform>> _layoutMarks;
    std::vector<const Transform*> _layoutRoots;
    bool _layoutEverything = true;
    bool _layingOut = false; // what the pass itself moves marks nothing
    std::uint64_t _layoutRuns = 0;
    UiRenderer _renderer;
    std::uint64_t _serial = 0;
};

} // namespace engine::ui
