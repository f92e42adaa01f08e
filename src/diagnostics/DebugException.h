#pragma once
// Copies uncaught exceptions from the engine's log into the log file: the
// message, then the innermost frame of its stack trace.

#include "engine/Component.h"
#include "engine/Log.h"

#include <string>

namespace game {

class DebugFile;
class DebugScreen;

class DebugException : public engine::Component {
    ENGINE_TYPE(DebugException, engine::Component)
public:
    // The engine's log-message listener: ignores everything but exceptions.
    void HandleEngineLog(const std::string& logString, const std::string& stackTrace, engine::LogLevel log);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Ref<DebugFile> _debugFile;
    engine::Ref<DebugScreen> _debugScreen;
    // The subscription goes with the component: the engine's log outlives it.
    int _subscription = 0;
};

} // namespace game
