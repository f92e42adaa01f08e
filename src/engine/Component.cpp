/*
 * Passes a component's requests for activation, routines and delayed calls on to the World, which
 * does the work; little more than flags is kept here. Named operations are looked up in the
 * component's own type, either when a delayed call is queued or when the operation is called at
 * once.
 */
#include "Component.h"

#include "Log.h"
#include "Reflect.h"
#include "SceneObject.h"
#include "Time.h"
#include "Transform.h"
#include "engine/internal/World.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& info = TypeBuilder<Component>::Build("Component");
    return info;
}

void Component::Describe(TypeBuilder<Component>&) {}

Component::~Component() = default;

// The component must already be attached to an object, since _object is dereferenced unchecked.
Transform& Component::GetTransform() const { return _object->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not activate or deactivate the component twice.
    if (_enabled == enabled) {
        return;
    }
    // Set before the World is told, so code it runs from here on reads the new state.
    _enabled = enabled;
    World& world = World::Get();
    if (enabled) {
        world.ActivateComponent(*this);
    } else {
        world.DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(*this, routine.Release()); }

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) {
        World::Get().StopRoutine(handle.id);
        // Clearing the caller's handle makes a second stop through it do nothing.
        handle = {};
    }
}

void Component::StopAllRoutines() {
    if (_routineCount > 0) {
        World::Get().StopRoutinesOf(*this);
    }
}

void Component::Invoke(std::string_view operation, float delaySeconds, const CallArg& argument) {
    // Checked now, so a misspelt name is logged at the call and not after the delay.
    if (Type().FindOperation(operation) == nullptr) {
        Log::Error("no operation '" + std::string(operation) + "' on " + Type().Name(), &Object());
        return;
    }
    // The due time is absolute and a negative delay counts as 0: at time 10, a delay of 2.5 is due
    // at 12.5.
    World::Get().AddInvoke(*this, std::string(operation), Time::Now() + (delaySeconds > 0 ? delaySeconds : 0.0f),
                           argument);
}

void Component::CancelInvoke(std::string_view operation) { World::Get().CancelInvokes(*this, operation); }

bool Component::IsInvoking(std::string_view operation) const { return World::Get().HasInvoke(*this, operation); }

bool Component::CallOperation(std::string_view operation, const CallArg& argument) {
    const Operation* op = Type().FindOperation(operation);
    if (op == nullptr) {
        return false;
    }
    try {
        op->invoke(*this, argument);
    } catch (const std::exception& e) {
        // A throwing operation is logged and the result is still true; false only means the type
        // has no such operation.
        Log::Exception(e, Type().Name() + "." + std::string(operation) + " on '" + Object().Path() + "'");
    }
    return true;
}

// The hooks are protected, so engine modules reach them through these forwards. Nothing is caught
// here: an exception from a hook goes on to the caller.
void ComponentHooks::TriggerBegin(Component& c, const Contact& contact) { c.OnTriggerBegin(contact); }
void ComponentHooks::TriggerStay(Component& c, const Contact& contact) { c.OnTriggerStay(contact); }
void ComponentHooks::TriggerEnd(Component& c, const Contact& contact) { c.OnTriggerEnd(contact); }
void ComponentHooks::CollisionBegin(Component& c, const Contact& contact) { c.OnCollisionBegin(contact); }
void ComponentHooks::CollisionStay(Component& c, const Contact& contact) { c.OnCollisionStay(contact); }
void ComponentHooks::CollisionEnd(Component& c, const Contact& contact) { c.OnCollisionEnd(contact); }
void ComponentHooks::AppPaused(Component& c, bool paused) { c.OnAppPaused(paused); }
void ComponentHooks::FocusChanged(Component& c, bool focused) { c.OnFocusChanged(focused); }

} // namespace engine
