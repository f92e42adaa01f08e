/*
 * Converts colours at run time: byte values share one conversion with the palette, while
 * hexadecimal text is handed to the engine's own parser and formatter.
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
    std::string text;
    text.reserve(hex.size() + 1);
    // "FF0000" becomes "#FF0000" before parsing; text holding a '#' at any position is passed on
    // unchanged.
    if (hex.find('#') == std::string_view::npos) {
        text.push_back('#');
    }
    text.append(hex);
    return engine::Color::ParseHtml(text).value_or(engine::Color());
}

engine::Color ColorExtension::WithAlpha(const engine::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::string ColorExtension::ColorToHex(const engine::Color& color) {
    return color.ToHex();
}

} // namespace game
