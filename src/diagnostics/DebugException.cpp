/*
 * Forwards exceptions from the engine's log to the log file and console found on the same object.
 * The subscription starts on creation and ends on destruction, and in between each log message
 * passes through one filter.
 */
#include "DebugException.h"

#include "DebugFile.h"
#include "DebugScreen.h"

#include "common/StringExtension.h"

#include "engine/Reflect.h"

namespace game {

void DebugException::Describe(engine::TypeBuilder<DebugException>&) {}
ENGINE_DEFINE_TYPE(DebugException)

void DebugException::OnCreated() {
    // A component disabled at creation never subscribes, and enabling it later does not make up
    // for that.
    if (!Enabled()) {
        return;
    }
    _debugFile = GetComponent<DebugFile>();
    _debugScreen = GetComponent<DebugScreen>();
    // The callback holds a handle instead of `this`, so a call after the component is gone finds
    // null and does nothing.
    const engine::Ref<DebugException> self(this);
    _subscription = engine::Log::Subscribe(
        [self](const std::string& logString, const std::string& stackTrace, engine::LogLevel log) {
            if (DebugException* hook = self.Get()) {
                hook->HandleEngineLog(logString, stackTrace, log);
            }
        });
}

void DebugException::OnDestroyed() {
    // Zero means not subscribed, the state of a hook that was disabled at creation.
    if (_subscription != 0) {
        engine::Log::Unsubscribe(_subscription);
        _subscription = 0;
    }
}

void DebugException::HandleEngineLog(const std::string& logString, const std::string& stackTrace,
                                     engine::LogLevel log) {
    if (log != engine::LogLevel::Exception) {
        return;
    }
    // The trace up to the first ')' is the signature of the innermost frame.
    const std::string firstFrame = StringExtension::RemoveEverythingAfterFirst(stackTrace, ")");
    if (DebugFile* file = _debugFile.Get()) {
        file->Log(logString, DebugFile::LogType::LogException);
        file->Log(firstFrame, DebugFile::LogType::LogException);
    }
    // File and console are independent: either may be absent. A trace without ")" is passed on
    // whole.
    if (DebugScreen* screen = _debugScreen.Get()) {
        screen->LogException(logString);
        screen->LogException(firstFrame);
    }
}

} // namespace game
