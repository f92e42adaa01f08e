#pragma once
// The engine log: messages at four levels go to stderr and to every subscriber
// of the log-message event (message, stack trace text, level).

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

enum class LogLevel { Log = 0, Warning = 1, Error = 2, Exception = 3 };

using LogListener = std::function<void(const std::string& message, const std::string& stackTrace, LogLevel level)>;

namespace Log {

void Info(std::string_view message, const SceneObject* context = nullptr);
void Warning(std::string_view message, const SceneObject* context = nullptr);
void Error(std::string_view message, const SceneObject* context = nullptr);
// An exception caught by the engine; the trace is taken where it was caught.
void Exception(const std::exception& exception, std::string_view where = {});
void Exception(std::string_view message, std::string_view where = {});
void Write(LogLevel level, std::string_view message, const SceneObject* context = nullptr);

// Subscribes to the log-message event; returns an id for Unsubscribe.
int Subscribe(LogListener listener);
void Unsubscribe(int id);

// The least level written to stderr (subscribers get everything).
void SetStderrLevel(LogLevel level);
void SetStderrEnabled(bool enabled);

// Messages seen at each level since start or the last reset (tests and the
// end-of-run summary read these).
std::uint64_t Count(LogLevel level);
void ResetCounts();

// The current call stack as text, one frame per line, skipping `skip` frames.
std::string StackTrace(int skip = 1);

} // namespace Log

} // namespace engine
