/*
 * Owns the scenes, objects, routines and deferred calls of the running program and drives
 * component hooks through them. Objects and components sit in slots addressed by index and
 * generation, so handles can outlive what they name. Going live runs RefreshActive down the
 * hierarchy, which creates and enables components and queues their first-frame hook; the Run
 * functions then walk the per-hook lists. Destruction is normally only requested, and EndOfFrame
 * carries it out, drops finished routines and then performs a requested scene load. Hooks can call
 * back into the world at almost any point, which is why loops go by index, copy lists or set flags
 * before calling.
 */
#include "engine/internal/World.h"

#include "Component.h"
#include "Engine.h"
#include "Log.h"
#include "engine/internal/SceneBuilder.h"
#include "SceneObject.h"
#include "Time.h"
#include "Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

// Owns one object. The generation goes up when the object is freed: a handle {5, 1} stops
// resolving once slot 5 has moved on to generation 2, even after the slot is reused.
struct World::Slot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
};

// Holds a coroutine handle that does not free its frame by itself, so whoever drops a slot must
// destroy the handle first. A dead slot may still have a handle, when the routine was stopped
// during its own step.
struct World::RoutineSlot {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint64_t lastStepFrame = 0;
    bool dead = false;
};

// The target is kept as a Ref rather than a pointer, so a call can outlast its component and find
// nothing when it comes due.
struct World::PendingInvoke {
    Ref<Component> target;
    std::string operation;
    double due = 0.0;
    CallArg argument;
    bool cancelled = false;
};

namespace {
// Runs one hook; an exception ends that call only.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const DataError& e) {
        World& world = World::Get();
        // While a scene starts, bad data counts as a failure of the load, so it goes to
        // StartFailed instead of only being logged.
        if (world.SceneStarting()) {
            world.StartFailed(e);
        } else {
            Log::Exception(e, c.Type().Name() + "." + hook + " on '" + c.Object().Path() + "'");
        }
    } catch (const std::exception& e) {
        Log::Exception(e, c.Type().Name() + "." + hook + " on '" + c.Object().Path() + "'");
    } catch (...) {
        Log::Exception("unknown exception", c.Type().Name() + "." + hook + " on '" + c.Object().Path() + "'");
    }
}
} // namespace

World& World::Get() {
    static World world;
    return world;
}

World::World() {
    _objects.reserve(1024);
    _components.reserve(4096);
    // The table is a raw view of the vector's storage, used for looking up components without
    // going through the world. It has to be set again whenever the vector grows.
    detail::g_componentTable = {_components.data(), _components.size()};
    _keptScene = &CreateScene("KeptAcrossLoads");
    _keptScene->_kept = true;
    _activeScene = &CreateScene("Untitled");
}

World::~World() {
    // Handles resolved while the program ends find nothing rather than a
    // table that is gone.
    detail::g_componentTable = {};
}

// Tears everything down with destroy hooks still running, then sets up the same two scenes as the
// constructor. The object and component slots stay in place with their generations, so handles
// from before the reset do not resolve to objects made after it.
void World::Reset() {
    _asyncLoads.clear();
    _requestedScene.clear();
    _starting = false;
    _loadingNow = false;
    _startError.reset();
    // Works on a copy of the order, and each DestroyNow takes its root out of _roots, which is
    // what ends the inner loop.
    for (Scene* scene : std::vector<Scene*>(_sceneOrder)) {
        while (!scene->_roots.empty()) {
            DestroyNow(scene->_roots.back()->Object());
        }
    }
    // Dormant objects (templates and objects being built) go too.
    for (Slot& slot : _objects) {
        if (slot.object && slot.object->GetTransform().Parent() == nullptr) {
            DestroyNow(*slot.object);
        }
    }
    for (RoutineSlot& r : _routines) {
        // Clearing the vector would leak the coroutine frames, so they are destroyed one by one
        // first.
        if (r.handle) {
            r.handle.destroy();
        }
    }
    _routines.clear();
    _invokes.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    _pendingStarts.clear();
    CompactHookLists();
    _scenes.clear();
    _sceneOrder.clear();
    _keptScene = &CreateScene("KeptAcrossLoads");
    _keptScene->_kept = true;
    _activeScene = &CreateScene("Untitled");
}

// ---------------------------------------------------------------- slots

SlotId World::AddObject(std::unique_ptr<SceneObject> object) {
    std::uint32_t index;
    // Freed slots are reused, last freed first, before the table grows. The slot keeps the
    // generation that FreeObject raised, so the new object's id differs from its predecessor's.
    if (!_freeObjects.empty()) {
        index = _freeObjects.back();
        _freeObjects.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_objects.size());
        _objects.emplace_back();
    }
    Slot& slot = _objects[index];
    slot.object = std::move(object);
    const SlotId id{index, slot.generation};
    slot.object->_slot = id;
    return id;
}

SceneObject* World::ResolveObject(SlotId id) const {
    if (id.index >= _objects.size()) {
        return nullptr;
    }
    const Slot& slot = _objects[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

SlotId World::AddComponentSlot(Component* component) {
    std::uint32_t index;
    if (!_freeComponents.empty()) {
        index = _freeComponents.back();
        _freeComponents.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_components.size());
        _components.emplace_back();
        // Growth may have moved the storage and has changed the size, so the view is refreshed.
        detail::g_componentTable = {_components.data(), _components.size()};
    }
    ComponentSlot& slot = _components[index];
    slot.component = component;
    return {index, slot.generation};
}

Component* World::ResolveComponent(SlotId id) const {
    if (id.index >= _components.size()) {
        return nullptr;
    }
    const ComponentSlot& slot = _components[id.index];
    // A freed slot fails here twice over: its generation has changed and its component is null.
    return slot.generation == id.generation ? slot.component : nullptr;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene* scene = _scenes.back().get();
    // The kept scene stays last so look-ups see the loaded scene first.
    if (_keptScene != nullptr && !_sceneOrder.empty()) {
        _sceneOrder.insert(_sceneOrder.end() - 1, scene);
    } else {
        _sceneOrder.push_back(scene);
    }
    return *scene;
}

void World::UnloadScene(Scene& scene) {
    assert(!scene._kept);
    // The scene must still be registered while its roots go, since their destroy hooks can ask for
    // it; it is freed last. The caller's reference is invalid afterwards.
    while (!scene._roots.empty()) {
        DestroyNow(scene._roots.back()->Object());
    }
    std::erase(_sceneOrder, &scene);
    if (_activeScene == &scene) {
        _activeScene = nullptr;
    }
    std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

void World::MoveToScene(SceneObject& root, Scene& scene) {
    Transform& t = root.GetTransform();
    if (t.Parent() != nullptr) {
        Log::Warning("only root objects can move to another scene", &root);
        return;
    }
    if (root.GetScene() == &scene) {
        return;
    }
    // An object that is not yet in a scene has no old list to leave.
    if (Scene* old = root.GetScene()) {
        std::erase(old->_roots, &t);
    }
    scene._roots.push_back(&t);
    AssignScene(root, &scene);
}

// Nothing loads until EndOfFrame. A second request in the same frame replaces the first, and an
// empty name amounts to no request.
void World::RequestSceneLoad(std::string name) { _requestedScene = std::move(name); }

// Swaps the active scene: build, unload the old scene, activate the new one, notify. A DataError
// from the build leaves before anything has changed, while one raised by a hook during activation
// is kept and thrown at the end, when the new scene is already in place.
void World::LoadSceneNow(const std::string& name) {
    // Build first so a data error leaves the current scene as it was.
    std::vector<SceneObject*> roots = SceneBuilder::BuildScene(name);
    Scene* old = _activeScene;
    Scene& scene = CreateScene(name);
    _activeScene = &scene;
    if (old != nullptr) {
        UnloadScene(*old);
    }
    _activeScene = &scene;
    TimeControl::SceneLoaded();
    _startError.reset();
    _loadingNow = true;
    ActivateLoadedRoots(roots, scene);
    _loadingNow = false;
    SceneBuilder::NotifyLoaded(scene);
    if (_startError) {
        // Copied out first, because the reset destroys the stored error.
        const DataError error = *_startError;
        _startError.reset();
        throw error;
    }
}

void World::LoadSceneAtEndOfFrame(const std::string& name) {
    // Catches both build errors and start errors; there is no caller at the end of a frame who
    // could handle them.
    try {
        LoadSceneNow(name);
    } catch (const DataError& e) {
        Engine::Fail(e.what());
    }
}

void World::StartFailed(const DataError& error) {
    // During activation the first error is kept for LoadSceneNow to throw, and later ones are
    // dropped so they don't hide it. Outside activation no load is waiting for the error, so the
    // engine fails at once.
    if (_loadingNow) {
        if (!_startError) {
            _startError = error;
        }
        return;
    }
    Engine::Fail(error.what());
}

// ---------------------------------------------------------------- lifecycle

void World::AssignScene(SceneObject& object, Scene* scene) {
    object._scene = scene;
    for (Transform* child : object.GetTransform().Children()) {
        AssignScene(child->Object(), scene);
    }
}

void World::ActivateLoadedRoots(const std::vector<SceneObject*>& roots, Scene& scene) {
    _starting = true;
    // Remembered so EndOfFrame can tell when a full frame has passed: with a load at frame 40, the
    // starting state lasts through frame 40 and ends with frame 41.
    _startFrame = Time::FrameCount();
    // Every root joins the scene before any is switched on, so look-ups made
    // by the first objects' hooks see the whole scene.
    for (SceneObject* root : roots) {
        scene._roots.push_back(&root->GetTransform());
        AssignScene(*root, &scene);
    }
    for (SceneObject* root : roots) {
        RefreshActive(*root);
    }
}

void World::BecomeLive(SceneObject& root, Scene& scene) {
    Transform& t = root.GetTransform();
    // The search keeps a root from being listed twice when it is made live again.
    if (t.Parent() == nullptr && std::find(scene._roots.begin(), scene._roots.end(), &t) == scene._roots.end()) {
        scene._roots.push_back(&t);
    }
    AssignScene(root, &scene);
    // Activation runs parents before children, in document order.
    RefreshActive(root);
    // Objects made for later (a pool's, filled at load) join the hook lists
    // when they are first switched on in play: room for every component there
    // is now keeps those lists from growing then.
    const std::size_t components = _components.size();
    for (std::vector<Component*>* list : {&_frameList, &_afterFrameList, &_physicsList, &_appEventList, &_pendingStarts}) {
        if (list->capacity() < components) {
            // Grows at least twofold so that repeated calls don't reallocate each time: with 300
            // component slots and a capacity of 200, it reserves 400.
            list->reserve(std::max(components, 2 * list->capacity()));
        }
    }
}

// Recomputes whether the object is active from its own switch, its parent and its scene, and
// passes a change on to its components and then its children. When nothing changed it stops,
// leaving the subtree untouched.
void World::RefreshActive(SceneObject& object) {
    const Transform* parent = object.GetTransform().Parent();
    const bool parentActive = parent == nullptr || parent->Object()._activeInHierarchy;
    // Objects outside a live scene (templates) are never active.
    const bool now = object.IsLive() && object._activeSelf && parentActive;
    if (now == object._activeInHierarchy) {
        return;
    }
    // Set before the hooks run, so they see the new state and a nested call can detect a change
    // against it.
    object._activeInHierarchy = now;
    if (object.IsLive()) {
        if (now) {
            for (std::size_t i = 0; i < object._components.size(); ++i) {
                if (!object._activeInHierarchy) {
                    break; // a hook deactivated the object again
                }
                ActivateComponent(*object._components[i]);
            }
        } else {
            // Routines are stopped before the disable hooks; switching the object on again does
            // not resume them.
            StopRoutinesOnObject(object);
            for (std::size_t i = 0; i < object._components.size(); ++i) {
                DeactivateComponent(*object._components[i]);
            }
        }
    }
    // Children follow unless a hook has flipped this object back meanwhile.
    if (object._activeInHierarchy != now) {
        return;
    }
    auto& children = object.GetTransform()._children;
    // Indexed because hooks below may add or remove children during the walk.
    for (std::size_t i = 0; i < children.size(); ++i) {
        RefreshActive(children[i]->Object());
    }
}

// Brings a component up in steps: OnCreated once in its life, then OnEnabled each time it goes
// live, with OnFirstFrame queued for later. Calling it again on a live component does nothing.
void World::ActivateComponent(Component& c) {
    SceneObject& object = c.Object();
    if (!object.IsLive() || !object._activeInHierarchy || c._destroyed) {
        return;
    }
    if (!c._created) {
        // Flagged before OnCreated runs, so a nested activation from inside the hook neither lists
        // the component twice nor repeats the hook.
        c._created = true;
        c._hooks = c.Type().Hooks();
        if (c._hooks & kHookFrame) {
            _frameList.push_back(&c);
        }
        if (c._hooks & kHookAfterFrame) {
            _afterFrameList.push_back(&c);
        }
        if (c._hooks & kHookPhysicsStep) {
            _physicsList.push_back(&c);
        }
        if (c._hooks & kHookAppEvents) {
            _appEventList.push_back(&c);
        }
        Guarded(c, "OnCreated", [&] { c.OnCreated(); });
        // OnCreated may have switched the object off or destroyed the component, in which case
        // enabling must not follow.
        if (!object._activeInHierarchy || c._destroyed) {
            return;
        }
    }
    if (c._enabled && !c._live) {
        c._live = true;
        // A component disabled before its first frame has lost its pending flag but not started,
        // so enabling it again queues it again.
        if (!c._started && !c._startPending) {
            c._startPending = true;
            _pendingStarts.push_back(&c);
        }
        Guarded(c, "OnEnabled", [&] { c.OnEnabled(); });
    }
}

void World::DeactivateComponent(Component& c) {
    // Pairs each OnDisabled with an earlier OnEnabled: a component that never went live gets
    // neither.
    if (!c._live) {
        return;
    }
    c._live = false;
    Guarded(c, "OnDisabled", [&] { c.OnDisabled(); });
}

void World::RequestDestroy(SceneObject& object) {
    // The flag keeps an object from being queued twice. The object stays usable until EndOfFrame.
    if (object._destroying) {
        return;
    }
    object._destroying = true;
    _destroyObjects.push_back(&object);
}

void World::RequestDestroy(Component& component) {
    if (component._destroyed) {
        return;
    }
    component._destroyed = true;
    _destroyComponents.push_back(&component);
}

// Runs the farewell hooks for an object and its descendants without freeing memory, so hooks can
// still read the objects involved. Disable hooks come before destroy hooks, and parents before
// children. FreeObject does the freeing afterwards.
void World::Teardown(SceneObject& object) {
    object._destroying = true;
    if (object._activeInHierarchy && object.IsLive()) {
        StopRoutinesOnObject(object);
        for (auto& c : object._components) {
            DeactivateComponent(*c);
        }
    }
    object._activeInHierarchy = false;
    for (auto& c : object._components) {
        // Components that never ran OnCreated, such as those of templates, get no OnDestroyed.
        // Clearing the flag keeps the hook from running twice and lets CompactHookLists drop the
        // component.
        if (c->_created) {
            Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
            c->_created = false;
        }
        c->_destroyed = true;
        if (c->_routineCount > 0) {
            StopRoutinesOf(*c);
        }
    }
    // Children may be re-parented by a destroy hook, so take a copy.
    const std::vector<Transform*> children = object.GetTransform()._children;
    for (Transform* child : children) {
        Teardown(child->Object());
    }
}

void World::FreeObject(SceneObject& object) {
    const std::vector<Transform*> children = object.GetTransform()._children;
    // Children are freed first, while the parent's transform that lists them still exists.
    for (Transform* child : children) {
        FreeObject(child->Object());
    }
    for (auto& c : object._components) {
        ComponentSlot& slot = _components[c->_slot.index];
        slot.component = nullptr;
        // Raising the generation before the object is deleted means handles stop resolving before
        // its destructor runs.
        slot.generation++;
        _freeComponents.push_back(c->_slot.index);
    }
    Slot& slot = _objects[object._slot.index];
    slot.generation++;
    _freeObjects.push_back(object._slot.index);
    slot.object.reset(); // the object goes last: hooks above may still read it
}

// Destroys at once, in a fixed order: hooks, unlinking from parent and scene, removal from the
// lists of raw pointers, and then memory. Freeing earlier would leave those lists pointing at
// deleted components.
void World::DestroyNow(SceneObject& object) {
    Teardown(object);
    Transform& t = object.GetTransform();
    t.DetachFromParent();
    if (Scene* scene = object.GetScene()) {
        std::erase(scene->_roots, &t);
    }
    _hookListsDirty = true;
    CompactHookLists();
    // Must run before FreeObject, since it reads the transforms of the queued objects.
    std::erase_if(_destroyObjects, [&](SceneObject* o) {
        // Children of this object were freed with it.
        return o == &object || (o->GetTransform().IsChildOf(t));
    });
    FreeObject(object);
}

// ---------------------------------------------------------------- frame

void World::RunPendingStarts() {
    // Starts may enable further components; those run in this pass too.
    for (std::size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i];
        // Cleared even if the component is skipped, so a component disabled in the meantime can be
        // queued again by ActivateComponent.
        c->_startPending = false;
        if (c->_live && !c->_started && !c->_destroyed) {
            c->_started = true;
            Guarded(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
        }
    }
    _pendingStarts.clear();
}

template <class F>
static void RunList(std::vector<Component*>& list, const char* hook, F&& call) {
    // Components added during the pass are reached by index; they wait for
    // their first frame before taking part.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->IsActiveAndEnabled() && ComponentHooks::Started(*c) && !c->IsDestroyed()) {
            Guarded(*c, hook, [&] { call(*c); });
        }
    }
}

void World::RunPhysicsStepHooks() {
    RunList(_physicsList, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
}

void World::RunFrameHooks() {
    RunList(_frameList, "OnFrame", [](Component& c) { c.OnFrame(); });
}

void World::RunAfterFrameHooks() {
    RunList(_afterFrameList, "OnAfterFrame", [](Component& c) { c.OnAfterFrame(); });
}

void World::RunAppEvent(bool isPause, bool value) {
    for (std::size_t i = 0; i < _appEventList.size(); ++i) {
        Component* c = _appEventList[i];
        // Unlike the frame hooks, app events also reach components that have not had their first
        // frame yet.
        if (c->IsActiveAndEnabled() && !c->IsDestroyed()) {
            if (isPause) {
                Guarded(*c, "OnAppPaused", [&] { c->OnAppPaused(value); });
            } else {
                Guarded(*c, "OnFocusChanged", [&] { c->OnFocusChanged(value); });
            }
        }
    }
}

void World::CompactHookLists() {
    if (!_hookListsDirty) {
        return;
    }
    // Both conditions are needed: a component whose destruction is only requested is flagged
    // destroyed but still awaits its OnDestroyed.
    auto dead = [](Component* c) { return c->IsDestroyed() && !c->_created; };
    std::erase_if(_frameList, dead);
    std::erase_if(_afterFrameList, dead);
    std::erase_if(_physicsList, dead);
    std::erase_if(_appEventList, dead);
    std::erase_if(_pendingStarts, dead);
    _hookListsDirty = false;
}

void World::EndOfFrame() {
    if (_starting && Time::FrameCount() > _startFrame) {
        _starting = false;
    }
    // Destroys requested during destroy hooks are handled in the same pass.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Components go before each object, and the last requested goes first. The outer loop
        // repeats until both queues are empty.
        while (!_destroyComponents.empty()) {
            Component* c = _destroyComponents.back();
            _destroyComponents.pop_back();
            SceneObject& owner = c->Object();
            if (owner._destroying) {
                continue; // goes with its object
            }
            DeactivateComponent(*c);
            if (c->_created) {
                Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
                c->_created = false;
            }
            if (c->_routineCount > 0) {
                StopRoutinesOf(*c);
            }
            // The lists hold raw pointers, so they are compacted before the component is deleted
            // below.
            _hookListsDirty = true;
            CompactHookLists();
            ComponentSlot& slot = _components[c->_slot.index];
            slot.component = nullptr;
            slot.generation++;
            _freeComponents.push_back(c->_slot.index);
            std::erase_if(owner._components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        if (!_destroyObjects.empty()) {
            SceneObject* object = _destroyObjects.back();
            _destroyObjects.pop_back();
            DestroyNow(*object);
        }
    }
    // Finished routines are dropped here, outside any routine step.
    std::erase_if(_routines, [](const RoutineSlot& r) { return r.dead && !r.handle; });
    FinishSceneLoads();
    if (!_requestedScene.empty()) {
        // Taken out before loading, so a request made by a hook of the new scene survives and is
        // served at the end of the next frame.
        const std::string name = std::move(_requestedScene);
        _requestedScene.clear();
        LoadSceneAtEndOfFrame(name);
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine::Handle handle) {
    if (!handle) {
        return {};
    }
    if (!owner.Object().ActiveInHierarchy() || !owner.Object().IsLive() || owner.IsDestroyed()) {
        Log::Error("a routine cannot start on an inactive object", &owner.Object());
        handle.destroy();
        return {};
    }
    RoutineSlot slot;
    slot.id = _nextRoutineId++;
    slot.handle = handle;
    slot.owner = &owner;
    // Marks this frame as used, so a routine started in frame 10 is next stepped by RunRoutines in
    // frame 11 at the earliest.
    slot.lastStepFrame = Time::FrameCount();
    owner._routineCount++;
    _routines.push_back(slot);
    // The first step runs now, inside the start call.
    const std::uint64_t id = slot.id;
    StepRoutine(_routines.back());
    return {id};
}

// Resumes the routine once, logs an exception that ended it, and cleans up if it finished or was
// stopped meanwhile. Returns whether the routine goes on.
bool World::StepRoutine(RoutineSlot& slotRef) {
    // The vector may grow while the routine runs (it can start others), so the
    // slot is found again by id afterwards.
    const std::uint64_t id = slotRef.id;
    Routine::Handle handle = slotRef.handle;
    Component* owner = slotRef.owner;
    // Steps nest when one routine starts another, so the outer id is restored afterwards.
    const std::uint64_t previous = _runningRoutine;
    _runningRoutine = id;
    handle.resume();
    _runningRoutine = previous;
    auto it = std::find_if(_routines.begin(), _routines.end(), [id](const RoutineSlot& r) { return r.id == id; });
    if (it == _routines.end()) {
        return false;
    }
    it->lastStepFrame = Time::FrameCount();
    if (handle.promise().exception) {
        try {
            std::rethrow_exception(handle.promise().exception);
        } catch (const std::exception& e) {
            Log::Exception(e, "routine of " + owner->Type().Name() + " on '" + owner->Object().Path() + "'");
        } catch (...) {
            Log::Exception("unknown exception", "routine of " + owner->Type().Name());
        }
    }
    if (handle.done() || it->dead) {
        handle.destroy();
        it->handle = nullptr;
        // StopRoutine has already lowered the owner's count for a routine that stopped itself;
        // lowering it here too would count it twice.
        if (!it->dead) {
            it->dead = true;
            if (owner->_routineCount > 0) {
                owner->_routineCount--;
            }
        }
        return false;
    }
    return true;
}

void World::RunRoutines() {
    // Routines started during the pass lie beyond this count and had their first step when they
    // started.
    const std::size_t count = _routines.size();
    const std::uint64_t frame = Time::FrameCount();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        const RoutineSlot& r = _routines[i];
        if (r.dead || !r.handle || r.lastStepFrame >= frame) {
            continue;
        }
        // The wait lives in the routine's frame, which stays put while the
        // slots may move (a wait condition can start routines).
        RoutineWait& wait = r.handle.promise().wait;
        bool ready = false;
        // A small tolerance keeps summed frame times from making a wait a frame late.
        switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            ready = true;
            break;
        case RoutineWait::Kind::Seconds:
            // With until = 2.0, a clock at 1.999995 is already enough, since the limit is 1.99999.
            ready = Time::Now() >= wait.until - 1e-5;
            break;
        case RoutineWait::Kind::RealSeconds:
            ready = Time::RealTimeSinceStartup() >= wait.until - 1e-5;
            break;
        case RoutineWait::Kind::Until: {
            // Held aside while it runs: a condition that stops its own
            // routine ends the frame it lives in.
            std::function<bool()> condition = std::move(wait.condition);
            try {
                // An empty condition counts as met.
                ready = !condition || condition();
            } catch (const std::exception& e) {
                Log::Exception(e, "routine wait condition");
                // A throwing condition lets the routine go on, rather than being logged again each
                // frame.
                ready = true;
            }
            // The slot is looked up by index again, because the condition may have started
            // routines and moved the vector.
            if (!_routines[i].dead && _routines[i].handle) {
                _routines[i].handle.promise().wait.condition = std::move(condition);
            }
            break;
        }
        }
        if (ready && !_routines[i].dead) {
            StepRoutine(_routines[i]);
        }
    }
}

void World::StopRoutine(std::uint64_t id) {
    for (RoutineSlot& r : _routines) {
        if (r.id != id || r.dead) {
            continue;
        }
        // The slot is marked but stays in the vector until EndOfFrame, so loops over the routines,
        // including the one in StopRoutinesOf, remain valid.
        r.dead = true;
        if (r.owner->_routineCount > 0) {
            r.owner->_routineCount--;
        }
        // A routine stopping itself finishes its current step first.
        if (_runningRoutine != id && r.handle) {
            r.handle.destroy();
            r.handle = nullptr;
        }
        return;
    }
}

void World::StopRoutinesOf(const Component& owner) {
    for (RoutineSlot& r : _routines) {
        if (r.owner == &owner && !r.dead) {
            StopRoutine(r.id);
        }
    }
}

void World::StopRoutinesOnObject(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (c->_routineCount > 0) {
            StopRoutinesOf(*c);
        }
    }
}

std::size_t World::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const RoutineSlot& r) { return !r.dead; }));
}

// ---------------------------------------------------------------- deferred calls

void World::AddInvoke(Component& target, std::string operation, double due, CallArg argument) {
    _invokes.push_back({Ref<Component>(&target), std::move(operation), due, std::move(argument), false});
}

void World::CancelInvokes(const Component& target, std::string_view operation) {
    for (PendingInvoke& p : _invokes) {
        // An empty operation name matches each pending call of the target. Calls are only marked,
        // because this can run while RunInvokes walks the list.
        if (p.target.Get() == &target && (operation.empty() || p.operation == operation)) {
            p.cancelled = true;
        }
    }
}

bool World::HasInvoke(const Component& target, std::string_view operation) const {
    return std::any_of(_invokes.begin(), _invokes.end(), [&](const PendingInvoke& p) {
        return !p.cancelled && p.target.Get() == &target && (operation.empty() || p.operation == operation);
    });
}

void World::RunInvokes() {
    if (_invokes.empty()) {
        return;
    }
    // Calls due now, in the order they were asked for; calls they add wait.
    const double now = Time::Now();
    // Order follows the requests, not the due times: of two calls due at 2.0 and 1.0, both
    // overdue, the one added first runs first.
    const std::size_t count = _invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_invokes[i].cancelled || _invokes[i].due > now + 1e-5) {
            continue;
        }
        // Marked before the call, so HasInvoke no longer reports it and the operation can schedule
        // itself again.
        _invokes[i].cancelled = true;
        Component* c = _invokes[i].target.Get();
        // A call that comes due while its target is inactive is dropped, not postponed.
        if (c == nullptr || c->IsDestroyed() || !c->Object().ActiveInHierarchy()) {
            continue;
        }
        // Copied because the operation may add calls, which can move the vector and its strings.
        const std::string operation = _invokes[i].operation;
        const CallArg argument = _invokes[i].argument;
        if (!c->CallOperation(operation, argument)) {
            Log::Error("no operation '" + operation + "' on " + c->Type().Name(), &c->Object());
        }
    }
    std::erase_if(_invokes, [](const PendingInvoke& p) { return p.cancelled; });
}

// ---------------------------------------------------------------- handles

namespace detail {
SceneObject* ResolveObject(SlotId id) { return World::Get().ResolveObject(id); }
Component* ResolveComponent(SlotId id) { return World::Get().ResolveComponent(id); }
bool SlotHolds(SlotId id, const TypeInfo& type) {
    // Goes through the component table instead of World::Get(), so it finds nothing once the
    // world's destructor has emptied that table.
    const Component* component = ResolveComponentInPlace(id);
    return component != nullptr && component->Type().IsA(type);
}
SlotId ObjectSlot(const SceneObject* object) { return object->Id(); }
SlotId ComponentSlot(const Component* component) { return component->RefId(); }
} // namespace detail

} // namespace engine
