#pragma once
// What a file operation hands back: its value, or an IoError that names the
// path and the reason. The result must be looked at ([[nodiscard]]).
//
//   Result<std::string> text = Files::Read(path);
//   if (!text) { Log::Error(text.Error().Message()); return; }
//   Use(text.Value());

#include <string>
#include <utility>
#include <variant>

namespace engine {

struct IoError {
    std::string path;
    // What was being done and why it failed ("cannot open: No such file or directory").
    std::string reason;
    // errno when the system gave one, else 0.
    int code = 0;

    std::string Message() const { return path.empty() ? reason : path + ": " + reason; }
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _state(std::move(value)) {}       // NOLINT: a value converts implicitly
    Result(IoError error) : _state(std::move(error)) {} // NOLINT: so does an error

    bool Ok() const { return _state.index() == 0; }
    explicit operator bool() const { return Ok(); }
    // Only on success.
    const T& Value() const& { return std::get<0>(_state); }
    T& Value() & { return std::get<0>(_state); }
    T&& Value() && { return std::get<0>(std::move(_state)); }
    // Only on failure.
    const IoError& Error() const { return std::get<1>(_state); }

private:
    std::variant<T, IoError> _state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(IoError error) : _error(std::move(error)), _failed(true) {} // NOLINT: an error converts implicitly

    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    const IoError& Error() const { return _error; }

private:
    IoError _error;
    bool _failed = false;
};

} // namespace engine
