/*
 * Formats log messages, counts them by level, prints them to stderr and hands them to subscribers.
 * Write and both Exception overloads build the text and end in Dispatch, which does the counting,
 * printing and calling. They share one State object, created on first use. Its depth field marks
 * that listeners are running, which decides both whether a message reaches them and whether the
 * shared text buffer may be used. Stack traces are taken only for the Error and Exception levels.
 */
#include "Log.h"

#include "SceneObject.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine::Log {

namespace {

struct Listener {
    int id;
    LogListener callback;
};

struct State {
    std::vector<Listener> listeners;
    // Ids only count up, so an old id cannot remove a later subscriber.
    int nextId = 1;
    LogLevel stderrLevel = LogLevel::Log;
    bool stderrEnabled = true;
    // Indexed by the level's number, so a fifth LogLevel would need a longer array.
    std::array<std::uint64_t, 4> counts{};
    int depth = 0;
    // Reused by every message that is not nested in another: a log line in
    // the middle of play builds its text and its listener list in room kept
    // from the lines before.
    std::vector<Listener> calling;
    std::string text;
    std::string noTrace;
};

State& GetState() {
    static State state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Log:
        return "log";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "log";
}

void Dispatch(LogLevel level, const std::string& text, const std::string& trace) {
    State& state = GetState();
    // Counted ahead of the stderr and nesting checks, so silenced and nested messages still show
    // up in Count.
    state.counts[static_cast<std::size_t>(level)]++;
    if (state.stderrEnabled && level >= state.stderrLevel) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        if (level == LogLevel::Exception && !trace.empty()) {
            std::fprintf(stderr, "%s", trace.c_str());
        }
    }
    // A listener that logs again would recurse without end; the nested message
    // still reaches stderr but not the listeners.
    if (state.depth > 0) {
        return;
    }
    state.depth++;
    // Copied so a listener may subscribe or unsubscribe while being called.
    state.calling = state.listeners;
    for (const Listener& listener : state.calling) {
        try {
            listener.callback(text, trace, level);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[error] log listener threw: %s\n", e.what());
        }
    }
    state.depth--;
}

void AppendContext(std::string& text, std::string_view message, const SceneObject* context) {
    // assign drops the previous message but keeps the string's room, which is what makes reusing
    // the shared text worthwhile.
    text.assign(message);
    if (context != nullptr) {
        text += " (object: ";
        text += context->Name();
        text += ")";
    }
}

} // namespace

void Write(LogLevel level, std::string_view message, const SceneObject* context) {
    State& state = GetState();
    // Errors get a text of their own and a stack trace. The skip of 2 is meant for the frames of
    // StackTrace and Write, so the trace starts at Write's caller.
    if (level >= LogLevel::Error) {
        std::string text;
        AppendContext(text, message, context);
        Dispatch(level, text, StackTrace(2));
        return;
    }
    if (state.depth > 0) {
        // A listener's own message: the shared text is still being read.
        std::string text;
        AppendContext(text, message, context);
        Dispatch(level, text, state.noTrace);
        return;
    }
    AppendContext(state.text, message, context);
    Dispatch(level, state.text, state.noTrace);
}

void Info(std::string_view message, const SceneObject* context) { Write(LogLevel::Log, message, context); }
void Warning(std::string_view message, const SceneObject* context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const SceneObject* context) { Write(LogLevel::Error, message, context); }

void Exception(const std::exception& exception, std::string_view where) {
    int status = 0;
    // typeid on the reference gives the thrown object's own class: a std::runtime_error caught as
    // std::exception is logged as "std::runtime_error: ...". The raw name stands in if demangling
    // fails.
    const char* mangled = typeid(exception).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string text = status == 0 && demangled ? demangled.get() : mangled;
    text += ": ";
    text += exception.what();
    if (!where.empty()) {
        text += " (in ";
        text += where;
        text += ")";
    }
    Dispatch(LogLevel::Exception, text, StackTrace(2));
}

void Exception(std::string_view message, std::string_view where) {
    std::string text(message);
    if (!where.empty()) {
        text += " (in ";
        text += where;
        text += ")";
    }
    Dispatch(LogLevel::Exception, text, StackTrace(2));
}

int Subscribe(LogListener listener) {
    State& state = GetState();
    const int id = state.nextId++;
    state.listeners.push_back({id, std::move(listener)});
    return id;
}

void Unsubscribe(int id) {
    auto& listeners = GetState().listeners;
    // Only the stored list changes: a listener removed while Dispatch is running is still in the
    // copy being called and can get that one message.
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

void SetStderrLevel(LogLevel level) { GetState().stderrLevel = level; }
void SetStderrEnabled(bool enabled) { GetState().stderrEnabled = enabled; }

std::uint64_t Count(LogLevel level) { return GetState().counts[static_cast<std::size_t>(level)]; }
void ResetCounts() { GetState().counts = {}; }

std::string StackTrace(int skip) {
    void* frames[48];
    const int count = backtrace(frames, 48);
    // backtrace_symbols returns one malloc block that holds the strings too, so a single free is
    // enough. On failure it is null and the trace comes out empty.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string out;
    for (int i = skip; i < count && symbols; ++i) {
        std::string line = symbols.get()[i];
        // "binary(mangled+offset) [address]": demangle the middle part.
        const auto open = line.find('(');
        const auto plus = line.find('+', open == std::string::npos ? 0 : open);
        // In "app(_Z3foov+0x1c) [...]" the '(' is at 3 and the '+' at 11, so the 7 characters
        // between them become foo(). A frame without a symbol, "app(+0x1c) [...]", fails the last
        // test and stays as it is.
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                        std::free);
            if (status == 0 && name) {
                line = std::string(name.get());
            }
        }
        out += "  at ";
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace engine::Log
