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

    // The four cuts return the text unchanged when `input` is empty, does not
    // occur, or its (first or last) occurrence is at position 0. Matching is
    // exact, byte for byte.
    // Up to and including the first occurrence of `input`.
    static std::string RemoveEverythingAfterFirst(std::string_view str, std::string_view input);
    // After the first occurrence of `input`.
    static std::string RemoveEverythingBeforeFirst(std::string_view str, std::string_view input);
    // Up to and including the last occurrence of `input`.
    static std::string RemoveEverythingAfterLast(std::string_view str, std::string_view input);
    // After the last occurrence of `input`.
    static std::string RemoveEverythingBeforeLast(std::string_view str, std::string_view input);

    // The first `index` + 1 characters when the text is longer than that;
    // otherwise the text unchanged. A negative index leaves nothing.
    static std::string TruncateAfterIndex(std::string_view str, int index);
    static std::string Reverse(std::string_view str);
    static bool IsNullOrEmpty(const char* str) { return str == nullptr || str[0] == '\0'; }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
};

} // namespace game
