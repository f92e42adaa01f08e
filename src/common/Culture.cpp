#include "Culture.h"

#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace game {

namespace {

std::optional<std::locale>& Stored() {
    static std::optional<std::locale> locale;
    return locale;
}

std::locale FromEnvironment() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        // The environment names a locale this machine does not have.
        return std::locale::classic();
    }
}

} // namespace

const std::locale& Culture::Current() {
    std::optional<std::locale>& locale = Stored();
    if (!locale) {
        locale = FromEnvironment();
    }
    return *locale;
}

void Culture::SetCurrent(const std::locale& locale) {
    Stored() = locale;
}

std::string Culture::FormatGrouped(long long number) {
    std::ostringstream out;
    out.imbue(Current());
    out << number;
    return out.str();
}

std::string Culture::FormatDateTime(const std::tm& localTime) {
    std::ostringstream out;
    out.imbue(Current());
    out << std::put_time(&localTime, "%x %X");
    return out.str();
}

} // namespace game
