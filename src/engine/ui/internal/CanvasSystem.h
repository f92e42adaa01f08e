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

    // A raycast candidate and the root canvas it was last found under.
    struct Target {
        Graphic* graphic;
        const Transform* canvasNode = nullptr; // null: under no root canvas
        std::uint64_t version = 0;             // the graphic's transform version then
        std::uint64_t canvasGeneration = 0;    // and _canvasGeneration then
    };
    const Transform* CanvasNodeOf(Target& target) const;

    bool _installed = false;
    Phase _early;
    Phase _prepare;
    Phase _draw;

    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _screenOrder; // root screen-space canvases, drawing order
    std::vector<Canvas*> _worldOrder;  // root world-space canvases, drawing order
    std::vector<Canvas*> _previousScreenOrder;
    std::vector<Canvas*> _previousWorldOrder;
    std::vector<LayoutGroup*> _groups;
    std::vector<ContentSizeFitter*> _fitters;
    std::vector<Selectable*> _selectables;
    std::vector<Selectable*> _selectablesCopy;
    std::vector<Target> _targets; // enabled raycast targets
    // Changes whenever the root canvases (the two order lists) change.
    std::uint64_t _canvasGeneration = 1;
    struct RayCanvas {
        const Transform* node;
        const Camera* camera;
    };
    std::vector<RayCanvas> _rayCanvases; // top-most first, for one raycast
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
