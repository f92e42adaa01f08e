/*
 * Turns colours into text or bytes and back, and blends and compares them. Parsing builds channels
 * of 0..255 and divides them by 255; ToHex and the byte accessors go the other way through one
 * clamping, rounding step, so a parsed colour writes back the same bytes.
 */
#include "Color.h"

#include "MathUtil.h"

#include <cmath>
#include <cstdio>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Marks a character that is no hex digit; ParseHtml then rejects the whole text.
    return -1;
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    if (text.empty() || text[0] != '#') {
        return std::nullopt;
    }
    const std::string_view hex = text.substr(1);
    int digits[8];
    // Must come before the digit loop, which relies on it to stay within the eight entries of
    // digits.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    // Alpha starts at 255, so the forms without alpha digits come out opaque.
    int channels[4] = {255, 255, 255, 255};
    if (hex.size() <= 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // Times 17 doubles the digit: F is 15 * 17 = 255, the same as FF.
            channels[i] = digits[i] * 17;
        }
    } else {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
        }
    }
    return Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

static std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

std::uint8_t Color::R8() const { return ToByte(r); }
std::uint8_t Color::G8() const { return ToByte(g); }
std::uint8_t Color::B8() const { return ToByte(b); }
std::uint8_t Color::A8() const { return ToByte(a); }

std::string Color::ToHex() const {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", R8(), G8(), B8(), A8());
    return buffer;
}

bool operator==(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Equal means a squared distance below 1e-10, so tiny rounding differences don't count.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

} // namespace engine
