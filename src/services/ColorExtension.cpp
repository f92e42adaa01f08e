/*
 * Builds engine colours from byte channels or hex text and writes them back as hex.
 */
#include "ColorExtension.h"

namespace game {

engine::Color ColorExtension::RGBToColor(int red, int green, int blue) {
    return detail::ColorFromBytes(red, green, blue);
}

engine::Color ColorExtension::RGBToColor(int red, int green, int blue, float alpha) {
    return WithAlpha(detail::ColorFromBytes(red, green, blue), alpha);
}

engine::Color ColorExtension::HexToColor(std::string_view hex) {
    std::string text(hex);
    // The '#' is optional: "FF8800" is parsed as "#FF8800".
    if (text.find('#') == std::string::npos) {
        text.insert(0, "#");
    }
    // Text that does not parse gives a default-constructed colour, not an error.
    return engine::Color::ParseHtml(text).value_or(engine::Color());
}

engine::Color ColorExtension::WithAlpha(const engine::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::string ColorExtension::ColorToHex(const engine::Color& color) {
    return color.ToHex();
}

} // namespace game
