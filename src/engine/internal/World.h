#pragma once
// The engine's store of live state: object and component slots, the loaded
// scenes, the per-hook lists, routines, deferred calls and pending destroys.
// Game code never includes this; it uses SceneObject, Component and Scene.

#include "engine/CallArg.h"
#include "engine/DataError.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Transform;
class SceneLoad;

class World {
public:
    static World& Get();
    ~World();

    // Destroys everything and starts from one empty active scene.
    void Reset();

    // Slots.
    SlotId AddObject(std::unique_ptr<SceneObject> object);
    SceneObject* ResolveObject(SlotId id) const;
    SlotId AddComponentSlot(Component* component);
    Component* ResolveComponent(SlotId id) const;

    // Scenes.
    Scene& ActiveScene() { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    Scene& KeptScene() { return *_keptScene; }
    const std::vector<Scene*>& LoadedScenes() const { return _sceneOrder; }
    Scene& CreateScene(std::string name);
    void UnloadScene(Scene& scene);
    void MoveToScene(SceneObject& root, Scene& scene);
    // Sets the scene of an object and everything below it.
    void AssignScene(SceneObject& object, Scene* scene);
    void RequestSceneLoad(std::string name);
    std::shared_ptr<SceneLoad> StartAsyncLoad(std::string name);
    void LoadSceneNow(const std::string& name);

    // Lifecycle.
    void BecomeLive(SceneObject& root, Scene& scene);
    void ActivateLoadedRoots(const std::vector<SceneObject*>& roots, Scene& scene);
    void RefreshActive(SceneObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void RequestDestroy(SceneObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(SceneObject& object);

    // The frame, in the order the engine runs it.
    void RunPendingStarts();
    void RunPhysicsStepHooks();
    void RunFrameHooks();
    void RunRoutines();
    void RunInvokes();
    void RunAfterFrameHooks();
    void RunAppEvent(bool isPause, bool value);
    void EndOfFrame();

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine::Handle handle);
    void StopRoutine(std::uint64_t id);
    void StopRoutinesOf(const Component& owner);
    void StopRoutinesOnObject(const SceneObject& object);
    std::size_t RoutineCount() const;

    // Deferred calls.
    void AddInvoke(Component& target, std::string operation, double due, CallArg argument);
    void CancelInvokes(const Component& target, std::string_view operation);
    bool HasInvoke(const Component& target, std::string_view operation) const;

    std::uint64_t LiveObjectCount() const { return _liveObjectCount; }

    // From a scene's activation to the end of the frame after it (its
    // creation, enabling and first-frame hooks): a data error a hook raises
    // then stops the start instead of being logged and played on.
    bool SceneStarting() const { return _starting; }
    void StartFailed(const DataError& error);

private:
    World();
    struct Slot;
    using ComponentSlot = detail::ComponentSlotEntry;
    struct RoutineSlot;
    struct PendingInvoke;

    void Teardown(SceneObject& object);
    void FreeObject(SceneObject& object);
    void CompactHookLists();
    bool StepRoutine(RoutineSlot& slot);
    void FinishSceneLoads();
    // Loads at the end of a frame: a data error ends the run (exit code 2).
    void LoadSceneAtEndOfFrame(const std::string& name);

    std::vector<Slot> _objects;
    std::vector<std::uint32_t> _freeObjects;
    std::vector<ComponentSlot> _components;
    std::vector<std::uint32_t> _freeComponents;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _sceneOrder; // loaded scenes, the kept scene last
    Scene* _activeScene = nullptr;
    Scene* _keptScene = nullptr;
    std::string _requestedScene;
    std::vector<std::shared_ptr<SceneLoad>> _asyncLoads;

    std::vector<Component*> _frameList;
    std::vector<Component*> _afterFrameList;
    std::vector<Component*> _physicsList;
    std::vector<Component*> _appEventList;
    std::vector<Component*> _pendingStarts;
    bool _hookListsDirty = false;

    std::vector<SceneObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;

    std::vector<RoutineSlot> _routines;
    std::uint64_t _nextRoutineId = 1;
    std::uint64_t _runningRoutine = 0;

    std::vector<PendingInvoke> _invokes;
    std::uint64_t _liveObjectCount = 0;

    bool _starting = false;
    std::uint64_t _startFrame = 0;
    // Inside LoadSceneNow: a failed start is thrown to its caller at the end.
    bool _loadingNow = false;
    std::optional<DataError> _startError;
};

} // namespace engine
