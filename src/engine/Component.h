#pragma once
// The base of everything that lives on a scene object. The engine calls the
// hooks below at fixed moments:
//   OnCreated       once, when the object is first active in a live scene
//   OnEnabled       whenever the component becomes active and enabled
//   OnFirstFrame    once, before its first per-frame call, only while enabled
//   OnFrame         every frame
//   OnAfterFrame    every frame, after all per-frame calls and routines
//   OnPhysicsStep   every fixed physics step
//   OnTrigger*/OnCollision*  contact begin, stay (every step) and end
//   OnAppPaused / OnFocusChanged
//   OnDisabled      when it stops being active and enabled
//   OnDestroyed     when it is destroyed, if OnCreated ran
// Creation runs in scene document order; all objects of a loaded scene are
// created before any first frame runs. An exception thrown from a hook is
// caught and logged, and the frame goes on.

#include "CallArg.h"
#include "Handle.h"
#include "Routine.h"
#include "TypeInfo.h"

#include <cstdint>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;
struct Contact;
template <class T>
class TypeBuilder;
struct ComponentHooks;

class Component {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in a live scene, and its OnEnabled has run.
    bool IsActiveAndEnabled() const { return _live; }
    bool IsDestroyed() const { return _destroyed; }

    // Starts a routine owned by this component. Its first step runs before this
    // returns; it then resumes once per frame. It stops when its handle is
    // stopped, or when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls the named operation of this component after `delaySeconds` of
    // scaled time (0: at the end of this frame).
    void Invoke(std::string_view operation, float delaySeconds, const CallArg& argument = {});
    void CancelInvoke(std::string_view operation = {});
    bool IsInvoking(std::string_view operation = {}) const;
    // Calls the named operation now; false when the type has none.
    bool CallOperation(std::string_view operation, const CallArg& argument = {});

    SlotId RefId() const { return _slot; }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerBegin(const Contact&) {}
    virtual void OnTriggerStay(const Contact&) {}
    virtual void OnTriggerEnd(const Contact&) {}
    virtual void OnCollisionBegin(const Contact&) {}
    virtual void OnCollisionStay(const Contact&) {}
    virtual void OnCollisionEnd(const Contact&) {}
    virtual void OnAppPaused(bool) {}
    virtual void OnFocusChanged(bool) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class World;
    friend struct ComponentHooks;
    friend class SceneBuilder;
    template <class T>
    friend class TypeBuilder;
    static void Describe(TypeBuilder<Component>& type);

    SceneObject* _object = nullptr;
    SlotId _slot;
    std::uint32_t _hooks = 0;
    std::uint32_t _routineCount = 0;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _started = false;
    bool _startPending = false;
    bool _destroyed = false; // destroy requested
};

// Engine modules call hooks through this, never game code.
struct ComponentHooks {
    static void TriggerBegin(Component& c, const Contact& contact);
    static void TriggerStay(Component& c, const Contact& contact);
    static void TriggerEnd(Component& c, const Contact& contact);
    static void CollisionBegin(Component& c, const Contact& contact);
    static void CollisionStay(Component& c, const Contact& contact);
    static void CollisionEnd(Component& c, const Contact& contact);
    static void AppPaused(Component& c, bool paused);
    static void FocusChanged(Component& c, bool focused);
    static bool Started(const Component& c) { return c._started; }
};

} // namespace engine

#include "SceneObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return _object->GetComponent<T>();
}
