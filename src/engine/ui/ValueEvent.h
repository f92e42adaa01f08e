#pragma once
// An event that carries a value (a toggle's state, a slider's value). The
// designer-wired calls that give no argument of their own receive the value,
// as do the listeners added from code; calls with their own argument keep it.
// Vectors cannot travel as named-call arguments, so calls of a
// ValueEvent<Vector2> always run with their own argument.

#include "engine/CallArg.h"
#include "engine/Event.h"
#include "engine/Log.h"

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::ui {

template <class T> class ValueEvent {
public:
    void Invoke(const T& value) const {
        const std::vector<EventCall> calls = _calls.Calls();
        for (EventCall call : calls) {
            if constexpr (std::is_constructible_v<CallArg, T>) {
                if (std::holds_alternative<std::monostate>(call.argument)) {
                    call.argument = CallArg(value);
                }
            }
            Event::Run(call);
        }
        const auto listeners = _listeners;
        for (const auto& listener : listeners) {
            try {
                listener(value);
            } catch (const std::exception& e) {
                Log::Exception(e, "event listener");
            }
        }
    }
    void AddListener(std::function<void(const T&)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    // The designer-wired calls.
    Event& Calls() { return _calls; }
    const Event& Calls() const { return _calls; }

private:
    Event _calls;
    std::vector<std::function<void(const T&)>> _listeners;
};

} // namespace engine::ui
