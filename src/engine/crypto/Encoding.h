#pragma once
// Text forms of bytes: standard Base64 (with "=" padding), lowercase hex, and
// percent escapes for URL query values.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict: the standard alphabet, whole groups of four with "=" padding only at
// the end, no white space. Null for anything else.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

std::string HexEncode(std::span<const std::uint8_t> bytes);

// Every byte except ASCII letters, digits and "-._~" becomes "%" and two
// lowercase hex digits, so Base64 text keeps its letters and digits and turns
// "+", "/" and "=" into %2b, %2f and %3d.
std::string PercentEncode(std::string_view text);

} // namespace engine::crypto
