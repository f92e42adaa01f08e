/*
 * Turns touch and mouse input into handler calls on scene objects. RoutePointers takes the touches
 * first and then the mouse; each pointer is cast against the canvases before its presses,
 * releases, hovers and drags are worked out. What a pointer is doing lasts between frames in a
 * Pointer record in one static list, where Press stores the targets that Release and Drag read
 * later. IsPointerOverUI and IsAnyPointerOverUI answer from those records, while RaycastTopMost
 * casts at once.
 */
#include "EventSystem.h"

#include "Canvas.h"
#include "engine/ui/internal/CanvasSystem.h"
#include "engine/ui/internal/ComponentCast.h"
#include "EventHandlers.h"
#include "Graphic.h"
#include "engine/ui/internal/PointerRouter.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace engine::ui {

namespace {

// Two presses on the same object this close together count as a double click.
constexpr double kDoubleClickSeconds = 0.3;

// In pixels. Must not be negative: Drag compares squares, so -10 would act like 10.
// SetDragThreshold clamps it.
float g_dragThreshold = 10.0f;

struct Pointer {
    PointerEventData data;
    // Objects that were entered and not yet exited. Used to send the exits when there is no old
    // object to walk up from.
    std::vector<ObjectRef> hovered;
    // Whether the pointer is still live in this run of RouteTouches; records left false are erased
    // at its end.
    bool seen = false;
};

// References and pointers to these records hold only until a record is added or erased, since
// either can move the others in the vector.
std::vector<Pointer>& Pointers() {
    static std::vector<Pointer> pointers = [] {
        std::vector<Pointer> made;
        made.reserve(8);
        return made;
    }();
    return pointers;
}

// A finger's pointer comes and goes with the touch; its hover list is kept
// here between touches, with its room.
std::vector<std::vector<ObjectRef>>& SpareHoverLists() {
    static std::vector<std::vector<ObjectRef>> lists = [] {
        std::vector<std::vector<ObjectRef>> made;
        made.reserve(8);
        return made;
    }();
    return lists;
}

// The objects a pointer leaves all at once, gone through while their exit
// handlers run; kept between uses.
std::vector<ObjectRef>& Leaving() {
    static std::vector<ObjectRef> leaving;
    return leaving;
}

Pointer* FindPointer(int id) {
    for (Pointer& p : Pointers()) {
        if (p.data.pointerId == id) {
            return &p;
        }
    }
    return nullptr;
}

// Finds the record for this id or starts a new one, which takes over a spare hover list if there
// is one.
Pointer& GetPointer(int id) {
    if (Pointer* p = FindPointer(id)) {
        return *p;
    }
    Pointer& p = Pointers().emplace_back();
    p.data.pointerId = id;
    if (std::vector<std::vector<ObjectRef>>& spare = SpareHoverLists(); !spare.empty()) {
        p.hovered = std::move(spare.back());
        spare.pop_back();
        // Drops old entries that came with the list but keeps its capacity, which is the point of
        // reusing it.
        p.hovered.clear();
    }
    return p;
}

// Makes the same test as Execute, active and enabled and of this kind, so an object found through
// it has something to call.
template <class Handler> bool HasHandler(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsActiveAndEnabled() && CastTo<Handler>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The nearest object at or above `object` with a handler of this kind.
template <class Handler> SceneObject* GetEventHandler(SceneObject* object) {
    for (const Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (HasHandler<Handler>(t->Object())) {
            return &t->Object();
        }
    }
    return nullptr;
}

// Calls every enabled handler of this kind on the object.
template <class Handler, class Call> bool Execute(SceneObject* object, Call&& call) {
    if (object == nullptr) {
        return false;
    }
    bool handled = false;
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = CastTo<Handler>(component)) {
            handled = true;
            // A std::exception from one handler is logged and the remaining components still get
            // the event. The flag is already set, so a handler that throws still counts as having
            // handled it.
            try {
                call(*handler);
            } catch (const std::exception& e) {
                Log::Exception(e, "UI event on '" + object->Path() + "'");
            }
        }
    }
    return handled;
}

// Calls the handlers of the nearest object that has any and stops there: the event does not travel
// further up. Returns that object, or null when there is none, which Press uses to fall back to
// the click handler.
template <class Handler, class Call> SceneObject* ExecuteHierarchy(SceneObject* object, Call&& call) {
    SceneObject* target = GetEventHandler<Handler>(object);
    Execute<Handler>(target, call);
    return target;
}

// Walks up from a, itself included, and looks for each step in b's whole chain, so the first match
// is the deepest shared ancestor. For Panel/Button/Icon and Panel/Button/Label that is Button.
// Null when either object is null or they share no ancestor.
const Transform* FindCommonRoot(SceneObject* a, SceneObject* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    for (const Transform* t1 = &a->GetTransform(); t1 != nullptr; t1 = t1->Parent()) {
        for (const Transform* t2 = &b->GetTransform(); t2 != nullptr; t2 = t2->Parent()) {
            if (t1 == t2) {
                return t1;
            }
        }
    }
    return nullptr;
}

// Moves the hover from the object last entered to newEnter, with null meaning that the pointer is
// over nothing. Going from Panel/A to Panel/B, A gets an exit and B an enter, while Panel, the
// common parent, hears neither.
void HandleEnterAndExit(Pointer& pointer, SceneObject* newEnter) {
    PointerEventData& data = pointer.data;
    SceneObject* oldEnter = data.pointerEnter.Get();
    if (newEnter == nullptr || oldEnter == nullptr) {
        // Swapped with the kept list, so both keep their room. A handler that
        // made this run again meanwhile would find the kept list in use: it
        // gets a list of its own.
        std::vector<ObjectRef> hovered;
        hovered.swap(Leaving());
        hovered.clear();
        hovered.swap(pointer.hovered);
        for (const ObjectRef& object : hovered) {
            Execute<PointerExitHandler>(object.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(data); });
        }
        hovered.clear();
        Leaving().swap(hovered);
        if (newEnter == nullptr) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (oldEnter == newEnter) {
        return;
    }
    // Both loops stop below this ancestor, so going from a parent to its child exits nothing, and
    // going back does not enter the parent again. Without an old object it is null, and the enters
    // go all the way up the hierarchy.
    const Transform* commonRoot = FindCommonRoot(oldEnter, newEnter);
    if (oldEnter != nullptr) {
        for (const Transform* t = &oldEnter->GetTransform(); t != nullptr && t != commonRoot;
             t = t->Parent()) {
            SceneObject* object = &t->Object();
            Execute<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
            std::erase(pointer.hovered, ObjectRef(object));
        }
    }
    // Set between the two loops: exit handlers still see the old object in the event data, enter
    // handlers already see the new one.
    data.pointerEnter = newEnter;
    for (const Transform* t = &newEnter->GetTransform(); t != nullptr && t != commonRoot; t = t->Parent()) {
        SceneObject* object = &t->Object();
        Execute<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
        pointer.hovered.push_back(object);
    }
}

// Starts a press: clears the click and drag state of the previous one, sends the pointer-down,
// then records the press, click and drag targets for Release and Drag. The pointer must have been
// cast already.
void Press(Pointer& pointer, bool isTouch) {
    PointerEventData& data = pointer.data;
    SceneObject* current = data.pointerCurrentRaycast.Get();
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    // A finger that has just landed gets its enters here, ahead of the pointer-down. For the
    // mouse, RouteMouse updates the hover every frame.
    if (isTouch) {
        HandleEnterAndExit(pointer, current);
    }
    SceneObject* pressed =
        ExecuteHierarchy<PointerDownHandler>(current, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    SceneObject* clickHandler = GetEventHandler<PointerClickHandler>(current);
    if (pressed == nullptr) {
        pressed = clickHandler;
    }
    const double now = Time::UnscaledNow();
    // Here pointerClick still names the click target of the previous press, so the test has to
    // come before it is replaced below. With the mouse, presses on one button at 5.0 s and 5.2 s
    // count 2; a third at 5.6 s, 0.4 s after the last, starts again at 1.
    if (pressed != nullptr && data.pointerClick == pressed && now - data.clickTime < kDoubleClickSeconds) {
        data.clickCount++;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = current;
    data.pointerClick = clickHandler;
    data.pointerDrag = GetEventHandler<DragHandler>(current);
    // Sent at every press with a drag target, whether or not a drag follows. It comes after
    // useDragThreshold was set to true above, so a handler can switch the threshold off for this
    // press.
    Execute<InitializePotentialDragHandler>(data.pointerDrag.Get(), [&](InitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(data);
    });
}

// A cancelled pointer lets go without clicking.
void Release(Pointer& pointer, bool isTouch, bool cancelled) {
    PointerEventData& data = pointer.data;
    SceneObject* current = data.pointerCurrentRaycast.Get();
    // Goes to the object that was pressed, wherever the pointer is now. If a drag took the press
    // away, the reference is empty and nothing is called, as Drag has sent the pointer-up already.
    Execute<PointerUpHandler>(data.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clickHandler = GetEventHandler<PointerClickHandler>(current);
    SceneObject* click = data.pointerClick.Get();
    // Compares click handlers and not the graphics hit, so pressing a button's icon and releasing
    // over its label still clicks. Drag clears eligibleForClick when it takes the press away.
    if (!cancelled && click != nullptr && click == clickHandler && data.eligibleForClick) {
        Execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // The dragging flag is cleared only after all the calls, so pointer-up and click handlers can
    // still tell that a drag was going on.
    if (data.dragging) {
        Execute<EndDragHandler>(data.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    // The click target stays for counting double clicks.
    data.pointerClick = click;
    // A lifted finger or a cancelled pointer is over nothing any more, so everything it entered is
    // exited. A released mouse goes on hovering.
    if (isTouch || cancelled) {
        HandleEnterAndExit(pointer, nullptr);
    } else if (current != data.pointerEnter.Get()) {
        HandleEnterAndExit(pointer, current);
    }
}

// Runs for every live pointer on every frame, and does nothing unless it moves and its press found
// a drag handler.
void Drag(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    SceneObject* dragTarget = data.pointerDrag.Get();
    if (!data.IsPointerMoving() || dragTarget == nullptr) {
        return;
    }
    if (!data.dragging) {
        // Compares squared lengths, which needs no square root: with a threshold of 10, a move of
        // 6 across and 8 down gives 36 + 64 = 100 and begins the drag.
        const float moved = (data.pressPosition - data.position).SqrMagnitude();
        if (!data.useDragThreshold || moved >= g_dragThreshold * g_dragThreshold) {
            // The frame that begins a drag goes on to send its first OnDrag below as well.
            Execute<BeginDragHandler>(dragTarget, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) {
        return;
    }
    // A drag that begins on something else (a list under a button) takes the press away.
    if (data.pointerPress.Get() != dragTarget) {
        // The pointer-up is sent once: after the reset the reference is empty, and Execute does
        // nothing for a null object on the later frames of the drag.
        Execute<PointerUpHandler>(data.pointerPress.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute<DragHandler>(dragTarget, [&](DragHandler& h) { h.OnDrag(data); });
}

void Cast(Pointer& pointer) {
    Graphic* hit = CanvasSystem::Get().Raycast(pointer.data.position);
    pointer.data.pointerCurrentRaycast = hit != nullptr ? &hit->Object() : nullptr;
    // The camera is taken only while no press is held, so a held press keeps its camera even when
    // the pointer moves onto another canvas.
    if (hit != nullptr && pointer.data.pointerPress.IsNull()) {
        const Canvas* canvas = hit->GetCanvas();
        pointer.data.pressEventCamera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    }
}

void RouteTouches() {
    for (Pointer& p : Pointers()) {
        // The mouse shares this list but is routed separately. Marking it as seen saves its
        // record, with its hover and click count, from the erasure at the end.
        p.seen = p.data.pointerId == PointerEventData::kMousePointerId;
    }
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Input::Touch& touch = Input::GetTouch(i);
        if (touch.fromMouse) {
            continue; // the mouse is routed as the mouse
        }
        Pointer& pointer = GetPointer(touch.fingerId);
        pointer.seen = true;
        const bool pressed = touch.phase == Input::TouchPhase::Began;
        const bool cancelled = touch.phase == Input::TouchPhase::Cancelled;
        const bool released = touch.phase == Input::TouchPhase::Ended || cancelled;
        pointer.data.position = touch.position;
        pointer.data.delta = touch.deltaPosition;
        // Comes before Press, Release and the hover update, which all read the object found here.
        Cast(pointer);
        if (pressed) {
            Press(pointer, true);
        }
        if (released) {
            Release(pointer, true, cancelled);
            pointer.seen = false; // done with
            continue;
        }
        HandleEnterAndExit(pointer, pointer.data.pointerCurrentRaycast.Get());
        Drag(pointer);
    }
    // Fingers that went away without ending (the input was reset).
    for (Pointer& p : Pointers()) {
        // Pointers released in the loop above are unseen too, but Release has emptied their
        // pointerPress, so they are not released twice.
        if (!p.seen && p.data.pointerPress.Get() != nullptr) {
            Release(p, true, true);
        }
    }
    // Records are erased only after both loops, as erasing moves the ones behind. Their hover
    // lists go to the spares for GetPointer to hand out again.
    std::erase_if(Pointers(), [](Pointer& p) {
        if (p.seen) {
            return false;
        }
        SpareHoverLists().push_back(std::move(p.hovered));
        return true;
    });
}

void RouteMouse() {
    Pointer& pointer = GetPointer(PointerEventData::kMousePointerId);
    PointerEventData& data = pointer.data;
    const Vector2 position = Input::MousePosition();
    // Worked out before the stored position is overwritten: from x 100 to x 104 gives 4.
    data.delta = position - data.position;
    data.position = position;
    data.scrollDelta = Input::MouseScrollDelta();
    Cast(pointer);
    // The press is handled before the release, so a button that went down and up within one frame
    // still makes a full click.
    if (Input::GetMouseButtonDown(Input::MouseButton::Left)) {
        Press(pointer, false);
    }
    if (Input::GetMouseButtonUp(Input::MouseButton::Left)) {
        Release(pointer, false, false);
    }
    HandleEnterAndExit(pointer, data.pointerCurrentRaycast.Get());
    Drag(pointer);
    if (data.scrollDelta != Vector2::Zero()) {
        // Goes to the nearest scroll handler at or above the object hit, so a list scrolls while
        // the pointer is over a button inside it.
        ExecuteHierarchy<ScrollHandler>(data.pointerCurrentRaycast.Get(),
                                        [&](ScrollHandler& h) { h.OnScroll(data); });
    }
}

} // namespace

namespace detail {

void RoutePointers() {
    RouteTouches();
    RouteMouse();
}

// Forgets all pointers without sending exits, pointer-ups or drag ends, and puts the drag
// threshold back to its default.
void ResetPointers() {
    Pointers().clear();
    g_dragThreshold = 10.0f;
}

} // namespace detail

namespace EventSystem {

bool IsPointerOverUI(int pointerId) {
    // The mouse's stand-in touch is routed as the mouse.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        if (Input::GetTouch(i).fingerId == pointerId && Input::GetTouch(i).fromMouse) {
            pointerId = PointerEventData::kMousePointerId;
        }
    }
    // An id without a record answers false; that includes a finger lifted this frame, whose record
    // RouteTouches has erased.
    const Pointer* pointer = FindPointer(pointerId);
    return pointer != nullptr && pointer->data.pointerCurrentRaycast.Get() != nullptr;
}

bool IsAnyPointerOverUI() {
    return std::any_of(Pointers().begin(), Pointers().end(),
                       [](const Pointer& p) { return p.data.pointerCurrentRaycast.Get() != nullptr; });
}

bool IsScreenPointOverUI(Vector2 screenPoint) {
    return RaycastTopMost(screenPoint) != nullptr;
}

Graphic* RaycastTopMost(Vector2 screenPoint) {
    return CanvasSystem::Get().Raycast(screenPoint);
}

float DragThreshold() {
    return g_dragThreshold;
}
// Negative values become 0, with which a drag begins at the first movement.
void SetDragThreshold(float pixels) {
    g_dragThreshold = std::max(0.0f, pixels);
}

} // namespace EventSystem

} // namespace engine::ui
