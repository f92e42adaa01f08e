/*
 * Runs the UI's frame: it keeps the registered canvases in drawing order, fits screen canvases to
 * the window, lays out what changed, finds the graphic under a pointer and draws the element
 * trees. Layout runs early in the frame, before pointers are routed, and again before rendering.
 * Changes in between are collected as marks, which the next pass turns into a list of groups and
 * fitters to run. Raycasts and drawing both rely on the canvas order that the layout pass brings
 * up to date.
 */
#include "engine/ui/internal/CanvasSystem.h"

#include "Canvas.h"
#include "CanvasGroup.h"
#include "CanvasScaler.h"
#include "engine/ui/internal/ComponentCast.h"
#include "ContentSizeFitter.h"
#include "Graphic.h"
#include "LayoutGroup.h"
#include "engine/ui/internal/PointerRouter.h"
#include "RectMask2D.h"
#include "RectTransformUtility.h"
#include "Selectable.h"

#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::ui {

namespace {

void ResetListener() {
    CanvasSystem::Get().Reset();
}

// The hook Install gives to RectTransform, through which a changed rectangle asks for layout.
void RectChanged(RectTransform& changed) {
    CanvasSystem::Get().MarkLayout(changed);
}

// More marks than this between two passes (a whole screen switched on) lay
// out everything: cheaper than sorting them out, and the list stays small.
constexpr std::size_t kMaxLayoutMarks = 256;

// Returns the first enabled component of the type in component order, or null; a disabled one does
// not hide an enabled one after it.
template <class T> T* FindEnabled(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* found = CastTo<T>(component.get()); found != nullptr && found->IsActiveAndEnabled()) {
            return found;
        }
    }
    return nullptr;
}

// Counts the ancestors: 0 for a root, 1 for its child.
int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent()) {
        depth++;
    }
    return depth;
}

// The tolerance grows with b but never falls below 1e-4: around 1920 a difference of 0.19 still
// passes, around 0.5 only 0.0001 does. This keeps rounding in derived sizes and scales from
// causing a write each frame.
bool Near(float a, float b) {
    return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b));
}

int ComponentIndex(const SceneObject& object, const Component& component) {
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &component) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Whether `a` draws after `b` (and so lies over it): parents draw before their
// children, earlier siblings before later ones, and an object's components in
// their order. Both sit under one canvas.
bool DrawsAfter(const Graphic& a, const Graphic& b) {
    const Transform* ta = &a.GetTransform();
    const Transform* tb = &b.GetTransform();
    // Two graphics on one object have no sibling order to compare, so their component order
    // decides.
    if (ta == tb) {
        return ComponentIndex(ta->Object(), a) > ComponentIndex(tb->Object(), b);
    }
    int da = Depth(*ta);
    int db = Depth(*tb);
    // Lifts the deeper node until it is at most one level below the other, so the next step can
    // tell an ancestor from a mere neighbour. With depths 5 and 2, a climbs to 3; if its parent is
    // then b, b is its ancestor, otherwise one more step makes the depths equal.
    for (; da > db + 1; --da) {
        ta = ta->Parent();
    }
    for (; db > da + 1; --db) {
        tb = tb->Parent();
    }
    if (da > db) {
        if (ta->Parent() == tb) {
            return true; // a is below b
        }
        ta = ta->Parent();
    } else if (db > da) {
        if (tb->Parent() == ta) {
            return false; // b is below a
        }
        tb = tb->Parent();
    }
    // Both nodes are now different and equally deep. Climbing in step ends at two siblings whose
    // branches hold a and b, and the order of those siblings decides for everything below them.
    while (ta->Parent() != tb->Parent()) {
        ta = ta->Parent();
        tb = tb->Parent();
    }
    return ta->SiblingIndex() > tb->SiblingIndex();
}

// Whether the canvas groups from the canvas down to the node let rays through
// to the node's own graphics.
bool BlockedAt(const Transform& canvasNode, const Transform& node) {
    // True means shut out. The recursion reaches the canvas first, so groups are applied from the
    // top down and a lower one can overrule what came from above.
    bool blocked = &node != &canvasNode && node.Parent() != nullptr && BlockedAt(canvasNode, *node.Parent());
    for (const auto& component : node.Object().Components()) {
        const auto* group = CastTo<CanvasGroup>(component.get());
        if (group != nullptr && group->IsActiveAndEnabled()) {
            // A group that ignores its parents replaces the result so far, any other can only add
            // to it. Under a group that does not block raycasts, a plain blocking group stays shut
            // out, while one with ignoreParentGroups set opens its branch again.
            blocked =
                group->IgnoreParentGroups() ? !group->BlocksRaycasts() : blocked || !group->BlocksRaycasts();
        }
    }
    return blocked;
}

// Whether a mask at or above the node, up to the canvas, leaves the point out.
bool ClippedAt(const Transform& canvasNode, const Transform& node, Vector2 point, const Camera* camera) {
    // The node's own mask counts as well as those above it. The canvas node is tested before the
    // climb stops, so a mask on the canvas itself also applies.
    for (const Transform* t = &node; t != nullptr; t = t->Parent()) {
        const SceneObject& object = t->Object();
        if (FindEnabled<RectMask2D>(object) != nullptr) {
            const RectTransform* rect = object.GetRectTransform();
            if (rect != nullptr && !RectangleContainsScreenPoint(*rect, point, camera)) {
                return true;
            }
        }
        if (t == &canvasNode) {
            break;
        }
    }
    return false;
}

} // namespace

// Layout runs twice a frame: before pointers are routed, so that they meet current rectangles, and
// before rendering, so that changes made since then are drawn in place. Selectables update after
// that second layout and before anything is drawn.
CanvasSystem::CanvasSystem()
    : _early([] {
          CanvasSystem::Get().UpdateLayout();
          detail::RoutePointers();
      }),
      _prepare([] {
          CanvasSystem::Get().UpdateLayout();
          CanvasSystem::Get().UpdateSelectables();
      }),
      _draw([] { CanvasSystem::Get().DrawScreenCanvases(); }) {}

CanvasSystem& CanvasSystem::Get() {
    static CanvasSystem system;
    return system;
}

void CanvasSystem::Install() {
    // A second call must not add the systems again, or each would run twice a frame.
    if (_installed) {
        return;
    }
    _installed = true;
    // After input (order 0), so pointers are routed on this frame's touches.
    Engine::AddSystem(SystemPhase::EarlyFrame, 100, &_early);
    // Before the world renderer (order 0): world-space canvases draw in it.
    Engine::AddSystem(SystemPhase::Render, -10, &_prepare);
    Engine::AddSystem(SystemPhase::Render, 100, &_draw);
    Engine::AddResetListener(&ResetListener);
    RectTransform::SetLayoutHook(&RectChanged);
}

// Drops the registered elements and pending work but leaves the installed flag alone, since the
// engine systems stay registered.
void CanvasSystem::Reset() {
    _canvases.clear();
    _canvasesChanged = true;
    _screenOrder.clear();
    _worldOrder.clear();
    _groups.clear();
    _fitters.clear();
    _selectables.clear();
    _targets.clear();
    // Counted up, not set back to zero, so that a target order stamped with an earlier generation
    // cannot pass for current.
    _canvasGeneration++;
    _serial = 0;
    _layoutMarks.clear();
    // Makes the next layout pass cover everything; until then MarkLayout has nothing to record.
    _layoutEverything = true;
    detail::ResetPointers();
}

void CanvasSystem::AddCanvas(Canvas& canvas) {
    _canvases.push_back(&canvas);
    _canvasesChanged = true;
}
// The canvas leaves the sorted lists at once, as drawing or a raycast may use them before the next
// sort. The generation has to be raised here: SortCanvases would compare lists that both lack the
// canvas already and see no difference.
void CanvasSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    _canvasesChanged = true;
    std::erase(_screenOrder, &canvas);
    std::erase(_worldOrder, &canvas);
    _canvasGeneration++;
}
void CanvasSystem::AddLayoutGroup(LayoutGroup& group) {
    _groups.push_back(&group);
}
void CanvasSystem::RemoveLayoutGroup(LayoutGroup& group) {
    std::erase(_groups, &group);
}
void CanvasSystem::AddSizeFitter(ContentSizeFitter& fitter) {
    _fitters.push_back(&fitter);
}
void CanvasSystem::RemoveSizeFitter(ContentSizeFitter& fitter) {
    std::erase(_fitters, &fitter);
}
void CanvasSystem::AddSelectable(Selectable& selectable) {
    _selectables.push_back(&selectable);
}
void CanvasSystem::RemoveSelectable(Selectable& selectable) {
    std::erase(_selectables, &selectable);
}
void CanvasSystem::AddRaycastTarget(Graphic& graphic) {
    _targets.push_back({&graphic});
    // The new target sits at the end, whatever canvas it belongs to. Removing one keeps the others
    // in order, so only adding asks for a new sort.
    _targetsSorted = false;
}
void CanvasSystem::RemoveRaycastTarget(Graphic& graphic) {
    std::erase_if(_targets, [&](const Target& target) { return target.graphic == &graphic; });
}

void CanvasSystem::SortCanvases() {
    // The epoch is compared as well as the flag because moving a canvas in the hierarchy can put
    // it inside another one or take it out, which changes whether it is a root.
    if (!_canvasesChanged && _canvasesEpoch == Transform::HierarchyEpoch()) {
        return;
    }
    _canvasesChanged = false;
    _canvasesEpoch = Transform::HierarchyEpoch();
    _previousScreenOrder = _screenOrder;
    _previousWorldOrder = _worldOrder;
    _screenOrder.clear();
    _worldOrder.clear();
    for (Canvas* canvas : _canvases) {
        // Nested canvases are drawn by the walk through their outer canvas, so listing them here
        // would draw them twice.
        if (!canvas->IsRootCanvas() || canvas->Object().GetRectTransform() == nullptr) {
            continue;
        }
        (canvas->IsScreenSpace() ? _screenOrder : _worldOrder).push_back(canvas);
    }
    std::sort(_screenOrder.begin(), _screenOrder.end(), [](const Canvas* a, const Canvas* b) {
        if (a->GetSortingOrder() != b->GetSortingOrder()) {
            return a->GetSortingOrder() < b->GetSortingOrder();
        }
        return a->EnableSerial() < b->EnableSerial();
    });
    std::sort(_worldOrder.begin(), _worldOrder.end(), [](const Canvas* a, const Canvas* b) {
        const int la = a->SortingLayerIndex();
        const int lb = b->SortingLayerIndex();
        if (la != lb) {
            return la < lb;
        }
        if (a->GetSortingOrder() != b->GetSortingOrder()) {
            return a->GetSortingOrder() < b->GetSortingOrder();
        }
        return a->EnableSerial() < b->EnableSerial();
    });
    // A rebuild that ends in the same order leaves the generation alone, so this check does not by
    // itself make the raycast targets stale.
    if (_screenOrder != _previousScreenOrder || _worldOrder != _previousWorldOrder) {
        _canvasGeneration++;
    }
}

// Centres the canvas on the screen in world space, one world unit to a pixel. For a 1920x1080
// window and a scale factor of 2 the size becomes 960x540, the world scale 2 and the position
// (960, 540), which covers 0 to 1920 and 0 to 1080.
void CanvasSystem::FitScreenCanvas(Canvas& canvas, int width, int height) {
    // Without an enabled scaler the canvas keeps the factor it already has.
    if (const CanvasScaler* scaler = FindEnabled<CanvasScaler>(canvas.Object())) {
        canvas.SetScaleFactor(scaler->ScaleFactorFor(width, height));
    }
    const float scale = canvas.ScaleFactor();
    RectTransform& rect = canvas.GetRectTransform();
    const Vector2 half{0.5f, 0.5f};
    const Vector2 size{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    // Written only when they change, so the transforms' caches stay warm.
    if (rect.AnchorMin() != half || rect.AnchorMax() != half) {
        rect.SetAnchors(half, half);
    }
    if (rect.Pivot() != half) {
        rect.SetPivot(half);
    }
    if (!Near(rect.SizeDelta().x, size.x) || !Near(rect.SizeDelta().y, size.y)) {
        rect.SetSizeDelta(size);
    }
    const Transform* parent = rect.Parent();
    if (!(rect.Rotation() == Quaternion::Identity())) {
        rect.SetRotation(Quaternion::Identity());
    }
    // The wanted scale is one in the world, so the parent's is divided out: a factor of 1.5 under
    // a parent scaled by 2 needs a local scale of 0.75. A parent scale near zero cannot be divided
    // out, and the wanted value is used as it is.
    const Vector3 parentScale = parent != nullptr ? parent->LossyScale() : Vector3::One();
    auto local = [](float wanted, float parentValue) {
        return std::abs(parentValue) > 1e-6f ? wanted / parentValue : wanted;
    };
    const Vector3 localScale{local(scale, parentScale.x), local(scale, parentScale.y),
                             local(1.0f, parentScale.z)};
    if (!Near(rect.LocalScale().x, localScale.x) || !Near(rect.LocalScale().y, localScale.y) ||
        !Near(rect.LocalScale().z, localScale.z)) {
        rect.SetLocalScale(localScale);
    }
    // The pivot was set to the middle above, so the position is the centre of the rectangle.
    const Vector3 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.0f};
    if (rect.Position() != centre) {
        rect.SetPosition(centre);
    }
}

void CanvasSystem::MarkLayout(const Transform& changed) {
    // Laying out moves rectangles, which calls back here through the hook; without the test for a
    // running pass, each pass would ask for another. When everything is due already, a single mark
    // adds nothing.
    if (!_installed || _layingOut || _layoutEverything) {
        return;
    }
    // A group asks its children what they need, and its own group asks it:
    // a change reaches up to the top of the chain of groups.
    const Transform* top = &changed;
    // A text in a row group inside a column group marks the column: the climb goes on while the
    // parent has an enabled group and stops below the first parent without one.
    while (top->Parent() != nullptr && FindEnabled<LayoutGroup>(top->Parent()->Object()) != nullptr) {
        top = top->Parent();
    }
    // Only the last mark is compared, which catches a run of changes under one group. Other
    // duplicates may stay in the list and do no harm, as marks are only searched for.
    if (!_layoutMarks.empty() && _layoutMarks.back().Get() == top) {
        return;
    }
    if (_layoutMarks.size() >= kMaxLayoutMarks) {
        _layoutMarks.clear();
        _layoutEverything = true;
        return;
    }
    _layoutMarks.emplace_back(top);
}

// The order matters: canvases are sorted before they are fitted, and both fitting and a new pixel
// density can add marks, so the marks are read only after that.
void CanvasSystem::UpdateLayout() {
    SortCanvases();
    const int width = Screen::Width();
    const int height = Screen::Height();
    for (Canvas* canvas : _screenOrder) {
        FitScreenCanvas(*canvas, width, height);
    }
    // Texts measure themselves at their canvas's pixel density.
    for (Canvas* canvas : _canvases) {
        const float ppu = canvas->PixelsPerUnit();
        if (ppu != canvas->_laidOutPixelsPerUnit) {
            canvas->_laidOutPixelsPerUnit = ppu;
            MarkLayout(canvas->GetTransform());
        }
    }

    if (!_layoutEverything && _layoutMarks.empty()) {
        return;
    }
    _layoutRoots.clear();
    for (const Ref<const Transform>& mark : _layoutMarks) {
        // A marked transform may be gone by now; its handle then gives null and the mark is
        // dropped.
        if (const Transform* top = mark.Get()) {
            _layoutRoots.push_back(top);
        }
    }
    _layoutMarks.clear();
    // Taken and cleared before the early return below, so a request that concerns no group or
    // fitter does not come back every frame.
    const bool everything = std::exchange(_layoutEverything, false);
    // Sorted by address, purely for the binary search below; the order says nothing about the
    // hierarchy.
    std::sort(_layoutRoots.begin(), _layoutRoots.end());
    // A transform is due when it or an ancestor was marked, so a mark covers the whole branch
    // below it.
    const auto marked = [this, everything](const Transform& transform) {
        if (everything) {
            return true;
        }
        for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
            if (std::binary_search(_layoutRoots.begin(), _layoutRoots.end(), t)) {
                return true;
            }
        }
        return false;
    };

    _layoutEntries.clear();
    for (ContentSizeFitter* fitter : _fitters) {
        if (marked(fitter->GetTransform())) {
            _layoutEntries.push_back({Depth(fitter->GetTransform()), false, _layoutEntries.size(), fitter});
        }
    }
    for (LayoutGroup* group : _groups) {
        if (marked(group->GetTransform())) {
            _layoutEntries.push_back({Depth(group->GetTransform()), true, _layoutEntries.size(), group});
        }
    }
    if (_layoutEntries.empty()) {
        return;
    }
    // Clears the flag on every way out of the function, an exception included; left set, it would
    // make MarkLayout ignore all later changes.
    struct LayingOut {
        bool& flag;
        explicit LayingOut(bool& f) : flag(f) { flag = true; }
        ~LayingOut() { flag = false; }
    } layingOut(_layingOut);
    // Ties keep their order by index (a stable sort would allocate every frame).
    std::sort(_layoutEntries.begin(), _layoutEntries.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        // At equal depth fitters come before groups, so a fitter has sized an object before a
        // group on that same object shares out the space.
        if (a.group != b.group) {
            return !a.group;
        }
        return a.index < b.index;
    });
    // Sizes are worked out bottom-up and handed out top-down, widths first:
    // a wrapped text's height depends on the width it was given.
    for (const RectTransform::Axis axis : {RectTransform::Axis::Horizontal, RectTransform::Axis::Vertical}) {
        // Walks from the deepest entry up, so inner groups have their needs ready when an outer
        // one asks. With a column at depth 2 and a row in it at depth 3, the row calculates first,
        // then the column; the loop after this sets the column first, then the row. Fitters only
        // take part in that second loop.
        for (auto it = _layoutEntries.rbegin(); it != _layoutEntries.rend(); ++it) {
            if (it->group) {
                static_cast<LayoutGroup*>(it->component)->CalculateLayoutInput(axis);
            }
        }
        for (const LayoutEntry& entry : _layoutEntries) {
            if (entry.group) {
                static_cast<LayoutGroup*>(entry.component)->SetLayout(axis);
            } else {
                static_cast<ContentSizeFitter*>(entry.component)->SetLayout(axis);
            }
        }
    }
    _layoutRuns += _layoutEntries.size();
}

void CanvasSystem::UpdateSelectables() {
    // A copy: a state change may enable or disable other selectables.
    _selectablesCopy = _selectables;
    for (Selectable* selectable : _selectablesCopy) {
        // One that was removed during this loop must not be called through the copy; one that was
        // added waits for the next update.
        if (std::find(_selectables.begin(), _selectables.end(), selectable) != _selectables.end()) {
            selectable->UpdateVisualState();
        }
    }
}

// The raycast targets are tried one by one instead of walking every canvas's
// tree: the hit is the one a walk from the top-most canvas down would meet
// first, that is the top-most canvas's graphic that draws last, among those
// whose rectangle holds the point and that no group or mask above shuts out.
// The targets are kept in canvas order, so the cast stops at the first canvas
// that has a hit.
Graphic* CanvasSystem::Raycast(Vector2 screenPoint) {
    SortTargets();
    Graphic* best = nullptr;
    // The number of canvases stands for no hit yet. It is also the place of targets under no
    // listed canvas, which sort to the end, so reaching the first of those ends the search.
    std::size_t bestPlace = _rayCanvases.size();
    for (const Target& target : _targets) {
        // Targets of the same canvas go on being tried after a hit, because within a canvas they
        // are in no drawing order and a later one may lie over the best so far.
        if (target.place > bestPlace || target.place == _rayCanvases.size()) {
            break;
        }
        Graphic& graphic = *target.graphic;
        if (!graphic.IsActiveAndEnabled() || !graphic.RaycastTarget()) {
            continue;
        }
        const RayCanvas& canvas = _rayCanvases[target.place];
        const Camera* camera = canvas.camera;
        if (camera == nullptr && !canvas.screen) {
            continue; // a world-space canvas without a camera to cast through
        }
        if (!graphic.Raycast(screenPoint, camera)) {
            continue;
        }
        if (best != nullptr && !DrawsAfter(graphic, *best)) {
            continue;
        }
        // Checked before the graphic becomes the best, so one that is masked out or let through by
        // a group does not hide a graphic behind it.
        if (ClippedAt(*target.canvasNode, graphic.GetTransform(), screenPoint, camera) ||
            BlockedAt(*target.canvasNode, graphic.GetTransform())) {
            continue;
        }
        best = &graphic;
        bestPlace = target.place;
    }
    return best;
}

// The canvas list is rebuilt on every call, while the targets are placed and sorted again only
// when a target was added, the hierarchy changed or the canvas order did. Until then their places
// still index the rebuilt list correctly.
void CanvasSystem::SortTargets() {
    // World canvases cast through their camera, which may come and go.
    _rayCanvases.clear();
    // Both lists are walked backwards, as what draws last is hit first, and screen canvases come
    // before world ones because they draw over them.
    for (auto it = _screenOrder.rbegin(); it != _screenOrder.rend(); ++it) {
        _rayCanvases.push_back({&(*it)->GetTransform(), nullptr, true});
    }
    for (auto it = _worldOrder.rbegin(); it != _worldOrder.rend(); ++it) {
        _rayCanvases.push_back({&(*it)->GetTransform(), (*it)->EventCamera(), false});
    }
    if (_targetsSorted && _targetsEpoch == Transform::HierarchyEpoch() &&
        _targetsGeneration == _canvasGeneration) {
        return;
    }
    for (Target& target : _targets) {
        target.canvasNode = nullptr;
        target.place = _rayCanvases.size();
        // Climbs to the nearest listed canvas. Only root canvases are listed, so a graphic in a
        // nested canvas gets the place of the outer one.
        for (const Transform* t = &target.graphic->GetTransform(); t != nullptr; t = t->Parent()) {
            const auto on = std::find_if(_rayCanvases.begin(), _rayCanvases.end(),
                                         [t](const RayCanvas& canvas) { return canvas.node == t; });
            if (on != _rayCanvases.end()) {
                target.canvasNode = t;
                target.place = static_cast<std::size_t>(on - _rayCanvases.begin());
                break;
            }
        }
    }
    std::sort(_targets.begin(), _targets.end(),
              [](const Target& a, const Target& b) { return a.place < b.place; });
    _targetsSorted = true;
    _targetsEpoch = Transform::HierarchyEpoch();
    _targetsGeneration = _canvasGeneration;
}

// Draws the node's own graphics, then its children in order. Alpha is passed by value, so a group
// affects its own branch and not the siblings after it.
void CanvasSystem::DrawNode(const Transform& node, float alpha) {
    const SceneObject& object = node.Object();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const auto& component : object.Components()) {
        const auto* group = CastTo<CanvasGroup>(component.get());
        if (group != nullptr && group->IsActiveAndEnabled()) {
            // Groups of 0.5 inside 0.5 give 0.25; if the inner one ignores its parents, its branch
            // is drawn at 0.5.
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
        }
    }
    // This ends the branch before its children are seen, so even a group further down that ignores
    // its parents stays undrawn.
    if (alpha <= 0.0f) {
        return; // a faded-out branch draws nothing
    }
    for (const auto& component : object.Components()) {
        auto* graphic = CastTo<Graphic>(component.get());
        if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
            _renderer.SetGroupAlpha(alpha);
            graphic->Draw(_renderer);
        }
    }
    const RectTransform* rect = object.GetRectTransform();
    // The clip starts after the node's own graphics, so a mask cuts off its descendants and not
    // itself. The flag is kept so that each push is matched by one pop after the children.
    const bool clips = rect != nullptr && FindEnabled<RectMask2D>(object) != nullptr;
    if (clips) {
        _renderer.PushClip(*rect);
    }
    for (const Transform* child : node.Children()) {
        DrawNode(*child, alpha);
    }
    if (clips) {
        _renderer.PopClip();
    }
}

void CanvasSystem::DrawScreenCanvases() {
    SDL_Renderer* renderer = Display::Renderer();
    if (renderer == nullptr) {
        return;
    }
    CanvasMapping mapping;
    // The screen's height stands in when the display reports none.
    mapping.screenHeight = Display::Height() > 0 ? Display::Height() : Screen::Height();
    for (Canvas* canvas : _screenOrder) {
        if (!canvas->IsActiveAndEnabled()) {
            continue;
        }
        _renderer.Begin(renderer, mapping, canvas->PixelsPerUnit());
        DrawNode(canvas->GetTransform(), 1.0f);
        _renderer.End();
    }
    // Drawn once after the last canvas, so overlays lie above all of them.
    _renderer.DrawOverlays();
}

void CanvasSystem::DrawWorldCanvas(Canvas& canvas, SDL_Renderer* renderer,
                                   const CameraProjection& projection) {
    CanvasMapping mapping;
    mapping.throughCamera = true;
    mapping.screenHeight = projection.pixelHeight;
    mapping.projection = projection;
    // Camera zoom times canvas scale: 100 pixels per world unit and a canvas scaled by 0.01 give 1
    // pixel per canvas unit. The absolute value keeps a mirrored canvas positive, and a scale of
    // zero falls back to 1 below.
    const float ppu = projection.PixelsPerUnit() * std::abs(canvas.GetTransform().LossyScale().x);
    _renderer.Begin(renderer, mapping, ppu > 0.0f ? ppu : 1.0f);
    DrawNode(canvas.GetTransform(), 1.0f);
    _renderer.End();
}

// Lets a component ask for layout without knowing CanvasSystem; the mark climbs and is dropped by
// the same rules as one from a changed rectangle.
void MarkLayoutChanged(const Component& changed) {
    CanvasSystem::Get().MarkLayout(changed.GetTransform());
}

} // namespace engine::ui
