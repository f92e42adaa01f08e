#pragma once
// The game's log: every message goes to the engine's log first and then, while
// the game runs, to the rolling log file of the diagnostics object. The sinks
// are looked up once, at the first message of a run; a sink that was not in the
// scene then is not used for the rest of the run. Uncaught exceptions reach the
// sinks through DebugException, not through this facade.

#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class Debug {
public:
    Debug() = delete;

    // `context` is the object the message concerns; only the engine's log shows it.
    static void Log(std::string_view message, const engine::SceneObject* context = nullptr);
    static void LogWarning(std::string_view message, const engine::SceneObject* context = nullptr);
    static void LogError(std::string_view message, const engine::SceneObject* context = nullptr);
};

} // namespace game
