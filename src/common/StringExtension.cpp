/*
 * Cleans, cuts and reverses UTF-8 text by building new strings. The clean-up operations and the
 * four cuts work on bytes, which is enough because the characters they drop are ASCII and never
 * occur inside a multi-byte sequence. Truncation and reversal need character borders, and both get
 * them by stepping through the text with the same length helper.
 */
#include "StringExtension.h"

#include <cstddef>
#include <vector>

namespace game {

namespace {

// Tests a fixed ASCII set rather than std::isspace, so the result doesn't depend on the locale and
// a negative char is harmless. A non-breaking space is not matched.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The length of the UTF-8 sequence that starts at `i`; a stray byte counts as one.
std::size_t CharacterLength(std::string_view str, std::size_t i) {
    const auto lead = static_cast<unsigned char>(str[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A sequence cut off by the end of the text counts as single bytes, so callers never step past
    // the end.
    if (i + length > str.size()) {
        return 1;
    }
    // Continuation bytes have the form 10xxxxxx. If one is missing, the lead byte counts alone and
    // the next step starts at the byte after it.
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(str[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

} // namespace

std::string StringExtension::RemoveWhiteSpaces(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (const char c : str) {
        if (!IsWhiteSpace(c)) {
            out += c;
        }
    }
    return out;
}

std::string StringExtension::RemoveSpecialCharacters(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (const char c : str) {
        if (c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

std::string StringExtension::ConvertMultipleSpacesToSingleSpace(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    // Starts as false, so leading white space also becomes one space: "\t\n a" gives " a".
    bool inRun = false;
    for (const char c : str) {
        if (IsWhiteSpace(c)) {
            if (!inRun) {
                out += ' ';
            }
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

// The match itself is kept: "a/b/c" cut at "/" gives "a/".
std::string StringExtension::RemoveEverythingAfterFirst(std::string_view str, std::string_view input) {
    const std::size_t at = str.find(input);
    if (input.empty() || at == std::string_view::npos || at == 0) {
        return std::string(str);
    }
    return std::string(str.substr(0, at + input.size()));
}

std::string StringExtension::RemoveEverythingBeforeFirst(std::string_view str, std::string_view input) {
    const std::size_t at = str.find(input);
    if (input.empty() || at == std::string_view::npos || at == 0) {
        return std::string(str);
    }
    return std::string(str.substr(at + input.size()));
}

std::string StringExtension::RemoveEverythingAfterLast(std::string_view str, std::string_view input) {
    const std::size_t at = str.rfind(input);
    // The empty test matters here, since rfind of an empty text returns the text's length rather
    // than 0.
    if (input.empty() || at == std::string_view::npos || at == 0) {
        return std::string(str);
    }
    return std::string(str.substr(0, at + input.size()));
}

// The match goes too: "a/b/c" cut at "/" gives "c".
std::string StringExtension::RemoveEverythingBeforeLast(std::string_view str, std::string_view input) {
    const std::size_t at = str.rfind(input);
    if (input.empty() || at == std::string_view::npos || at == 0) {
        return std::string(str);
    }
    return std::string(str.substr(at + input.size()));
}

std::string StringExtension::TruncateAfterIndex(std::string_view str, int index) {
    if (index < 0) {
        return {};
    }
    // Widened before adding one, so the largest int doesn't overflow. Index 0 keeps one character.
    const auto keep = static_cast<std::size_t>(index) + 1;
    std::size_t bytes = 0;
    for (std::size_t count = 0; count < keep; ++count) {
        if (bytes >= str.size()) {
            return std::string(str);
        }
        bytes += CharacterLength(str, bytes);
    }
    return std::string(str.substr(0, bytes));
}

// Collects views of whole characters, then joins them backwards, so the bytes within each keep
// their order. Combining marks are code points of their own and end up before their base letter.
std::string StringExtension::Reverse(std::string_view str) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < str.size();) {
        const std::size_t length = CharacterLength(str, i);
        characters.push_back(str.substr(i, length));
        i += length;
    }
    std::string out;
    out.reserve(str.size());
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        out += *it;
    }
    return out;
}

} // namespace game
