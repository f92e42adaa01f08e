/*
 * Counts the marks a log has noted and registers its operations under the names by which animation
 * events can call them.
 */
#include "EventLog.h"

#include "engine/Reflect.h"

#include <algorithm>

namespace animtest {

int EventLog::Count(std::string_view mark) const {
    return static_cast<int>(std::count(marks.begin(), marks.end(), mark));
}

void EventLog::Describe(engine::TypeBuilder<EventLog>& type) {
    type.Operation("Mark", &EventLog::Mark)
        .Operation("Vanish", &EventLog::Vanish)
        .Operation("Explode", &EventLog::Explode);
}
ENGINE_DEFINE_TYPE(EventLog)

} // namespace animtest
