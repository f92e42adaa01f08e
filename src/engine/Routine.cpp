#include "Routine.h"

#include "Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (_handle) {
        _handle.destroy();
    }
}

namespace Wait {

Awaiter NextFrame() { return Awaiter{RoutineWait{RoutineWait::Kind::NextFrame, 0.0, {}}}; }

Awaiter Seconds(float seconds) {
    return Awaiter{RoutineWait{RoutineWait::Kind::Seconds, Time::Now() + seconds, {}}};
}

Awaiter RealSeconds(float seconds) {
    return Awaiter{RoutineWait{RoutineWait::Kind::RealSeconds, Time::RealTimeSinceStartup() + seconds, {}}};
}

Awaiter Until(std::function<bool()> condition) {
    return Awaiter{RoutineWait{RoutineWait::Kind::Until, 0.0, std::move(condition)}};
}

Awaiter While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

} // namespace Wait

} // namespace engine
