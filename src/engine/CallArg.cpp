/*
 * Converts the loosely typed argument of a named operation into the type the operation wants. Each
 * function tests which alternative the variant holds and converts that one. An argument that holds
 * nothing gives false, 0, 0.0 or an empty string, so a caller can't tell it from a real value of
 * that kind.
 */
#include "CallArg.h"

#include <cstdlib>

namespace engine::detail {

bool ArgToBool(const CallArg& arg) {
    if (const bool* b = std::get_if<bool>(&arg)) {
        return *b;
    }
    if (const int* i = std::get_if<int>(&arg)) {
        return *i != 0;
    }
    if (const float* f = std::get_if<float>(&arg)) {
        return *f != 0.0f;
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        // The match is exact: "True", "yes" and "2" all give false.
        return *s == "true" || *s == "1";
    }
    return false;
}

int ArgToInt(const CallArg& arg) {
    if (const bool* b = std::get_if<bool>(&arg)) {
        return *b ? 1 : 0;
    }
    if (const int* i = std::get_if<int>(&arg)) {
        return *i;
    }
    if (const float* f = std::get_if<float>(&arg)) {
        return static_cast<int>(*f);
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        // Reads a leading number and ignores the rest: "12px" gives 12, "abc" gives 0.
        return std::atoi(s->c_str());
    }
    return 0;
}

float ArgToFloat(const CallArg& arg) {
    if (const bool* b = std::get_if<bool>(&arg)) {
        return *b ? 1.0f : 0.0f;
    }
    if (const int* i = std::get_if<int>(&arg)) {
        return static_cast<float>(*i);
    }
    if (const float* f = std::get_if<float>(&arg)) {
        return *f;
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        return std::strtof(s->c_str(), nullptr);
    }
    return 0.0f;
}

std::string ArgToString(const CallArg& arg) {
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        return *s;
    }
    if (const bool* b = std::get_if<bool>(&arg)) {
        return *b ? "true" : "false";
    }
    if (const int* i = std::get_if<int>(&arg)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&arg)) {
        // Writes six decimals, so 1.5 becomes "1.500000".
        return std::to_string(*f);
    }
    return {};
}

} // namespace engine::detail
