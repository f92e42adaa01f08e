/*
 * Carries out the calls wired in data and the listeners added in code. Run resolves the target
 * handle, then takes one of three routes: SetActive, a message to the whole object, or an
 * operation on one named component. A call that finds no match is logged, and Invoke goes on with
 * the next.
 */
#include "Event.h"

#include "Component.h"
#include "Log.h"
#include "SceneObject.h"

namespace engine {

void Event::Run(const EventCall& call) {
    SceneObject* target = call.target.Get();
    if (target == nullptr) {
        return; // the target is gone; nothing to call
    }
    if (call.component.empty()) {
        if (call.operation == "SetActive") {
            target->SetActive(detail::ArgToBool(call.argument));
            return;
        }
        if (!target->SendMessage(call.operation, call.argument)) {
            Log::Error("event: no operation '" + call.operation + "' on '" + target->Path() + "'");
        }
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(call.component);
    Component* component = type != nullptr ? target->GetComponent(*type) : nullptr;
    if (component == nullptr) {
        Log::Error("event: no " + call.component + " on '" + target->Path() + "'");
        return;
    }
    if (!component->CallOperation(call.operation, call.argument)) {
        Log::Error("event: no operation '" + call.operation + "' on " + call.component);
    }
}

void Event::Invoke() const {
    // Copies: a call may change this event (re-wiring during play).
    const std::vector<EventCall> calls = _calls;
    for (const EventCall& call : calls) {
        Run(call);
    }
    // Copied only after the wired calls have run, so a listener added by one of them runs now,
    // while one added by a listener waits for the next Invoke.
    const auto listeners = _listeners;
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Exception(e, "event listener");
        }
    }
}

} // namespace engine
