#pragma once
// The player's formatting conventions: digit grouping for numbers and the
// short date and long time for time stamps. Taken from the environment's locale
// on first use (the classic locale when that one is not installed) and kept
// apart from the process-wide C and C++ locales, so that no other formatting
// (data files, the save file, logs) changes with the player's language.

#include <ctime>
#include <locale>
#include <string>

namespace game {

class Culture {
public:
    Culture() = delete;

    static const std::locale& Current();
    // Tests and tools choose the conventions explicitly.
    static void SetCurrent(const std::locale& locale);

    // The number with the group separators and no decimals ("1,234,567").
    static std::string FormatGrouped(long long number);
    // The short date and long time of a local time ("%x %X").
    static std::string FormatDateTime(const std::tm& localTime);
    // The same added to `out`, in the room it has (a log line built in play).
    static void AppendDateTime(const std::tm& localTime, std::string& out);
};

} // namespace game
