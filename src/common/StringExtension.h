#pragma once
// Text clean-up and cutting. Every operation returns a new text and leaves its
// input alone. Texts are UTF-8; "characters" are code points, so cutting and
// reversing never split a multi-byte character.

#include <string>
#include <string_view>

namespace game {

class StringExtension {
public:
    StringExtension() = delete;

    // Every run of white space (spaces, tabs, line breaks) removed.
    static std::string RemoveWhiteSpaces(std::string_view str);
    // Every line feed, carriage return and tab removed.
    static std::string RemoveSpecialCharacters(std::string_view str);
    // Every run of white space, even a single tab or line break, becomes one space.
    static std::string ConvertMultipleSpacesToSingleSpace(std::string_view str);

    // The four cuts below match byte for byte and give the text back whole
    // when there is nothing to cut at (an empty or missing `input`, or one
    // found right at the start).
    // Through the first `input`.
    static std::string RemoveEverythingAfterFirst(std::string_view str, std::string_view input);
    // Past the first `input`.
    static std::string RemoveEverythingBeforeFirst(std::string_view str, std::string_view input);
    // Through the last `input`.
    static std::string RemoveEverythingAfterLast(std::string_view str, std::string_view input);
    // Past the last `input`.
    static std::string RemoveEverythingBeforeLast(std::string_view str, std::string_view input);

    // Keeps characters 0 to `index`; a shorter text stays whole, a negative
    // index leaves nothing.
    static std::string TruncateAfterIndex(std::string_view str, int index);
    static std::string Reverse(std::string_view str);
    static bool IsNullOrEmpty(const char* str) { return str == nullptr || str[0] == '\0'; }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
};

} // namespace game
