#pragma once

namespace engine {

// Names the tween module's enumerations for data (an ease field reads
// "OutBack") and starts the tween system, so it runs from the first frame.
void RegisterTweenTypes();

} // namespace engine
