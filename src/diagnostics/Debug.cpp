/*
 * Passes each message to the engine's log, the log file and the on-screen console. The three
 * public calls differ only in the level they hand to one shared write function. That function
 * finds the file and console through handles cached for the run and translates the level for each
 * of them.
 */
#include "Debug.h"

#include "DebugFile.h"
#include "DebugScreen.h"

#include "engine/Core.h"

namespace game {

namespace {

struct Sinks {
    // A flag of its own, because null handles are also a valid outcome of the lookup and must not
    // start another search.
    bool resolved = false;
    engine::Ref<DebugFile> debugFile;
    engine::Ref<DebugScreen> debugScreen;
};

Sinks& GetSinks() {
    static Sinks sinks;
    return sinks;
}

void ForgetSinks() {
    // Clears the flag along with the handles, so the next message searches again.
    GetSinks() = Sinks{};
}

Sinks& ResolvedSinks() {
    Sinks& sinks = GetSinks();
    if (!sinks.resolved) {
        sinks.resolved = true;
        sinks.debugFile = engine::FindFirst<DebugFile>();
        sinks.debugScreen = engine::FindFirst<DebugScreen>();
        // A new run (an engine reset) looks the sinks up again.
        engine::Engine::AddResetListener(&ForgetSinks);
    }
    return sinks;
}

DebugFile::LogType FileLogType(engine::LogLevel level) {
    switch (level) {
    case engine::LogLevel::Warning:
        return DebugFile::LogType::LogWarning;
    case engine::LogLevel::Error:
        return DebugFile::LogType::LogError;
    case engine::LogLevel::Exception:
        return DebugFile::LogType::LogException;
    case engine::LogLevel::Log:
        break;
    }
    // Reached by plain messages and by a level outside the enum, so an unknown level is still
    // written.
    return DebugFile::LogType::Log;
}

void WriteToScreen(DebugScreen& screen, engine::LogLevel level, std::string_view message) {
    switch (level) {
    case engine::LogLevel::Warning:
        screen.LogWarning(message);
        break;
    case engine::LogLevel::Error:
    case engine::LogLevel::Exception:
        screen.LogError(message);
        break;
    case engine::LogLevel::Log:
        screen.Log(message);
        break;
    }
}

void Write(engine::LogLevel level, std::string_view message, const engine::SceneObject* context) {
    engine::Log::Write(level, message, context);
    Sinks& sinks = ResolvedSinks();
    // Outside play the message stops at the engine's log, though the lookup above has already been
    // made.
    if (!engine::Application::IsPlaying()) {
        return;
    }
    // A handle can still give an object that is marked destroyed, so both conditions are tested
    // before writing.
    if (DebugFile* file = sinks.debugFile.Get(); file != nullptr && !file->IsDestroyed()) {
        file->Log(message, FileLogType(level));
    }
    if (DebugScreen* screen = sinks.debugScreen.Get(); screen != nullptr && !screen->IsDestroyed()) {
        WriteToScreen(*screen, level, message);
    }
}

} // namespace

void Debug::Log(std::string_view message, const engine::SceneObject* context) {
    Write(engine::LogLevel::Log, message, context);
}

void Debug::LogWarning(std::string_view message, const engine::SceneObject* context) {
    Write(engine::LogLevel::Warning, message, context);
}

void Debug::LogError(std::string_view message, const engine::SceneObject* context) {
    Write(engine::LogLevel::Error, message, context);
}

} // namespace game
