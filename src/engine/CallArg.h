#pragma once
// The one argument a named operation may take when it is called by name
// (scene-wired events, animation events, deferred calls).

#include <string>
#include <variant>

namespace engine {

using CallArg = std::variant<std::monostate, bool, int, float, std::string>;

namespace detail {
bool ArgToBool(const CallArg& arg);
int ArgToInt(const CallArg& arg);
float ArgToFloat(const CallArg& arg);
std::string ArgToString(const CallArg& arg);
} // namespace detail

} // namespace engine
