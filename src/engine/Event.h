#pragma once
// A designer-wired event: a list of calls (target object, optional component
// type, operation name, optional argument) set in data, plus listeners added
// from code. Invoking runs the calls in order, then the listeners.

#include "CallArg.h"
#include "Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct EventCall {
    ObjectRef target;
    std::string component; // empty: every component of the target with the operation
    std::string operation;
    CallArg argument;
};

class Event {
public:
    void Invoke() const;
    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    std::vector<EventCall>& Calls() { return _calls; }
    const std::vector<EventCall>& Calls() const { return _calls; }
    bool Empty() const { return _calls.empty() && _listeners.empty(); }

    // Runs one call; "SetActive" without a component switches the target object.
    static void Run(const EventCall& call);

private:
    std::vector<EventCall> _calls;
    std::vector<std::function<void()>> _listeners;
};

} // namespace engine
