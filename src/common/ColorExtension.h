/*
 * Turns colours given as integers from 0 to 255 into the engine's float colours, both for a fixed
 * palette built at compile time and for values that arrive at run time. One constexpr function
 * does the byte conversion for both, so a palette entry and a run-time call with the same three
 * numbers go through the same arithmetic. Nothing here keeps changing state: the functions take
 * values and return new ones, so they can be called in any order. The text ColorToHex returns has
 * the eight-digit form HexToColor accepts, which puts the '#' back itself.
 */
#pragma once
// Named colours (the CSS extended colour keywords, opaque) and conversions
// between colours, bytes and hexadecimal text.

#include "engine/Color.h"

#include <string>
#include <string_view>

namespace game {

namespace detail {
// Stands outside the class because the constants call it in their initialisers; a constexpr member
// function could not be used there, as its body only counts as defined once the class is complete.
// The inputs are not clamped: 510 gives 2.0 and -255 gives -1.0, so callers keep to the byte
// range.
constexpr engine::Color ColorFromBytes(int red, int green, int blue) {
    // The casts come before the division because int / int would cut every value from 0 to 254
    // down to 0. Dividing by 255, not 256, makes the top byte exactly 1.0; 128 gives about 0.502.
    return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
            static_cast<float>(blue) / 255.0f, 1.0f};
}
} // namespace detail

// The constants are static constexpr members and therefore implicitly inline, so many source files
// can include this header without a separate definition of each colour. Their values are fixed at
// compile time, so other static objects can read them during start-up, whatever the order of
// initialisation.
class ColorExtension {
public:
    // Every member is static, so an object would serve no purpose; trying to create one fails to
    // compile.
    ColorExtension() = delete;

    // Worked through ColorFromBytes: 240 / 255 is about 0.941, 248 / 255 about 0.973 and 255 / 255
    // exactly 1.0, with alpha 1.0.
    static constexpr engine::Color AliceBlue = detail::ColorFromBytes(240, 248, 255);
    static constexpr engine::Color AntiqueWhite = detail::ColorFromBytes(250, 235, 215);
    // The same bytes as Cyan, so a comparison of values cannot tell the two apart. Change both or
    // neither.
    static constexpr engine::Color Aqua = detail::ColorFromBytes(0, 255, 255);
    static constexpr engine::Color Aquamarine = detail::ColorFromBytes(127, 255, 212);
    static constexpr engine::Color Azure = detail::ColorFromBytes(240, 255, 255);
    static constexpr engine::Color Beige = detail::ColorFromBytes(245, 245, 220);
    static constexpr engine::Color Bisque = detail::ColorFromBytes(255, 228, 196);
    // Opaque like the rest, so it is no substitute for an invisible colour; WithAlpha(Black, 0.0f)
    // gives that. HexToColor also returns opaque black for text it cannot read, so a result equal
    // to this one does not prove that the text was valid.
    static constexpr engine::Color Black = detail::ColorFromBytes(0, 0, 0);
    static constexpr engine::Color BlanchedAlmond = detail::ColorFromBytes(255, 235, 205);
    static constexpr engine::Color Blue = detail::ColorFromBytes(0, 0, 255);
    static constexpr engine::Color BlueViolet = detail::ColorFromBytes(138, 43, 226);
    static constexpr engine::Color Brown = detail::ColorFromBytes(165, 42, 42);
    static constexpr engine::Color Burlywood = detail::ColorFromBytes(222, 184, 135);
    static constexpr engine::Color CadetBlue = detail::ColorFromBytes(95, 158, 160);
    // Very close to LawnGreen (124, 252, 0): red and green differ by only three steps each.
    static constexpr engine::Color Chartreuse = detail::ColorFromBytes(127, 255, 0);
    static constexpr engine::Color Chocolate = detail::ColorFromBytes(210, 105, 30);
    static constexpr engine::Color Coral = detail::ColorFromBytes(255, 127, 80);
    static constexpr engine::Color CornflowerBlue = detail::ColorFromBytes(100, 149, 237);
    static constexpr engine::Color Cornsilk = detail::ColorFromBytes(255, 248, 220);
    static constexpr engine::Color Crimson = detail::ColorFromBytes(220, 20, 60);
    static constexpr engine::Color Cyan = detail::ColorFromBytes(0, 255, 255);
    // Not the darkest pure blue here: its 139 lies between Navy at 128 and MediumBlue at 205.
    static constexpr engine::Color DarkBlue = detail::ColorFromBytes(0, 0, 139);
    // Slightly brighter than Teal, which has 128 in the same two channels.
    static constexpr engine::Color DarkCyan = detail::ColorFromBytes(0, 139, 139);
    static constexpr engine::Color DarkGoldenrod = detail::ColorFromBytes(184, 134, 11);
    // Lighter than Gray in spite of the name: 169 against 128. From dark to light the neutral
    // greys run DimGray, Gray, DarkGray, Silver, LightGray, Gainsboro, WhiteSmoke.
    static constexpr engine::Color DarkGray = detail::ColorFromBytes(169, 169, 169);
    // Here the prefix does mean darker: 100 against 128 for Green.
    static constexpr engine::Color DarkGreen = detail::ColorFromBytes(0, 100, 0);
    static constexpr engine::Color DarkKhaki = detail::ColorFromBytes(189, 183, 107);
    static constexpr engine::Color DarkMagenta = detail::ColorFromBytes(139, 0, 139);
    static constexpr engine::Color DarkOliveGreen = detail::ColorFromBytes(85, 107, 47);
    // Differs from Orange in the green channel alone, 140 against 165.
    static constexpr engine::Color DarkOrange = detail::ColorFromBytes(255, 140, 0);
    static constexpr engine::Color DarkOrchid = detail::ColorFromBytes(153, 50, 204);
    // A little brighter than Maroon, whose red is 128.
    static constexpr engine::Color DarkRed = detail::ColorFromBytes(139, 0, 0);
    static constexpr engine::Color DarkSalmon = detail::ColorFromBytes(233, 150, 122);
    static constexpr engine::Color DarkSeaGreen = detail::ColorFromBytes(143, 188, 143);
    static constexpr engine::Color DarkSlateBlue = detail::ColorFromBytes(72, 61, 139);
    static constexpr engine::Color DarkSlateGray = detail::ColorFromBytes(47, 79, 79);
    static constexpr engine::Color DarkTurquoise = detail::ColorFromBytes(0, 206, 209);
    static constexpr engine::Color DarkViolet = detail::ColorFromBytes(148, 0, 211);
    static constexpr engine::Color DeepPink = detail::ColorFromBytes(255, 20, 147);
    static constexpr engine::Color DeepSkyBlue = detail::ColorFromBytes(0, 191, 255);
    static constexpr engine::Color DimGray = detail::ColorFromBytes(105, 105, 105);
    static constexpr engine::Color DodgerBlue = detail::ColorFromBytes(30, 144, 255);
    static constexpr engine::Color FireBrick = detail::ColorFromBytes(178, 34, 34);
    static constexpr engine::Color FloralWhite = detail::ColorFromBytes(255, 250, 240);
    static constexpr engine::Color ForestGreen = detail::ColorFromBytes(34, 139, 34);
    // The same bytes as Magenta; the two names are interchangeable and have to stay equal.
    static constexpr engine::Color Fuchsia = detail::ColorFromBytes(255, 0, 255);
    static constexpr engine::Color Gainsboro = detail::ColorFromBytes(220, 220, 220);
    static constexpr engine::Color GhostWhite = detail::ColorFromBytes(248, 248, 255);
    static constexpr engine::Color Gold = detail::ColorFromBytes(255, 215, 0);
    static constexpr engine::Color Goldenrod = detail::ColorFromBytes(218, 165, 32);
    // 128 / 255 is about 0.502, so comparing a channel with exactly 0.5f fails.
    static constexpr engine::Color Gray = detail::ColorFromBytes(128, 128, 128);
    // Only about half strength, following the CSS keyword. For the full green channel (0, 255, 0)
    // use Lime.
    static constexpr engine::Color Green = detail::ColorFromBytes(0, 128, 0);
    static constexpr engine::Color GreenYellow = detail::ColorFromBytes(173, 255, 47);
    static constexpr engine::Color Honeydew = detail::ColorFromBytes(240, 255, 240);
    static constexpr engine::Color HotPink = detail::ColorFromBytes(255, 105, 180);
    static constexpr engine::Color IndianRed = detail::ColorFromBytes(205, 92, 92);
    static constexpr engine::Color Indigo = detail::ColorFromBytes(75, 0, 130);
    static constexpr engine::Color Ivory = detail::ColorFromBytes(255, 255, 240);
    static constexpr engine::Color Khaki = detail::ColorFromBytes(240, 230, 140);
    static constexpr engine::Color Lavender = detail::ColorFromBytes(230, 230, 250);
    static constexpr engine::Color Lavenderblush = detail::ColorFromBytes(255, 240, 245);
    static constexpr engine::Color LawnGreen = detail::ColorFromBytes(124, 252, 0);
    static constexpr engine::Color LemonChiffon = detail::ColorFromBytes(255, 250, 205);
    static constexpr engine::Color LightBlue = detail::ColorFromBytes(173, 216, 230);
    static constexpr engine::Color LightCoral = detail::ColorFromBytes(240, 128, 128);
    static constexpr engine::Color LightCyan = detail::ColorFromBytes(224, 255, 255);
    static constexpr engine::Color LightGoldenodYellow = detail::ColorFromBytes(250, 250, 210);
    static constexpr engine::Color LightGray = detail::ColorFromBytes(211, 211, 211);
    static constexpr engine::Color LightGreen = detail::ColorFromBytes(144, 238, 144);
    static constexpr engine::Color LightPink = detail::ColorFromBytes(255, 182, 193);
    static constexpr engine::Color LightSalmon = detail::ColorFromBytes(255, 160, 122);
    static constexpr engine::Color LightSeaGreen = detail::ColorFromBytes(32, 178, 170);
    // Shares red and green with SkyBlue; only blue is higher, 250 against 235.
    static constexpr engine::Color LightSkyBlue = detail::ColorFromBytes(135, 206, 250);
    // Not a neutral grey: blue is the highest channel, as it is in SlateGray, which is slightly
    // darker.
    static constexpr engine::Color LightSlateGray = detail::ColorFromBytes(119, 136, 153);
    static constexpr engine::Color LightSteelBlue = detail::ColorFromBytes(176, 196, 222);
    static constexpr engine::Color LightYellow = detail::ColorFromBytes(255, 255, 224);
    // The pure green primary, the counterpart of Red and Blue; Green has the same hue at 128.
    static constexpr engine::Color Lime = detail::ColorFromBytes(0, 255, 0);
    static constexpr engine::Color LimeGreen = detail::ColorFromBytes(50, 205, 50);
    static constexpr engine::Color Linen = detail::ColorFromBytes(250, 240, 230);
    static constexpr engine::Color Magenta = detail::ColorFromBytes(255, 0, 255);
    static constexpr engine::Color Maroon = detail::ColorFromBytes(128, 0, 0);
    static constexpr engine::Color MediumAquamarine = detail::ColorFromBytes(102, 205, 170);
    static constexpr engine::Color MediumBlue = detail::ColorFromBytes(0, 0, 205);
    static constexpr engine::Color MediumOrchid = detail::ColorFromBytes(186, 85, 211);
    static constexpr engine::Color MediumPurple = detail::ColorFromBytes(147, 112, 219);
    static constexpr engine::Color MediumSeaGreen = detail::ColorFromBytes(60, 179, 113);
    static constexpr engine::Color MediumSlateBlue = detail::ColorFromBytes(123, 104, 238);
    static constexpr engine::Color MediumSpringGreen = detail::ColorFromBytes(0, 250, 154);
    static constexpr engine::Color MediumTurquoise = detail::ColorFromBytes(72, 209, 204);
    static constexpr engine::Color MediumVioletRed = detail::ColorFromBytes(199, 21, 133);
    static constexpr engine::Color MidnightBlue = detail::ColorFromBytes(25, 25, 112);
    static constexpr engine::Color Mintcream = detail::ColorFromBytes(245, 255, 250);
    static constexpr engine::Color MistyRose = detail::ColorFromBytes(255, 228, 225);
    static constexpr engine::Color Moccasin = detail::ColorFromBytes(255, 228, 181);
    static constexpr engine::Color NavajoWhite = detail::ColorFromBytes(255, 222, 173);
    // The blue counterpart of Maroon and Green: one channel at 128, the others at 0.
    static constexpr engine::Color Navy = detail::ColorFromBytes(0, 0, 128);
    static constexpr engine::Color OldLace = detail::ColorFromBytes(253, 245, 230);
    static constexpr engine::Color Olive = detail::ColorFromBytes(128, 128, 0);
    static constexpr engine::Color Olivedrab = detail::ColorFromBytes(107, 142, 35);
    static constexpr engine::Color Orange = detail::ColorFromBytes(255, 165, 0);
    static constexpr engine::Color Orangered = detail::ColorFromBytes(255, 69, 0);
    static constexpr engine::Color Orchid = detail::ColorFromBytes(218, 112, 214);
    static constexpr engine::Color PaleGoldenrod = detail::ColorFromBytes(238, 232, 170);
    static constexpr engine::Color PaleGreen = detail::ColorFromBytes(152, 251, 152);
    static constexpr engine::Color PaleTurquoise = detail::ColorFromBytes(175, 238, 238);
    static constexpr engine::Color PaleVioletred = detail::ColorFromBytes(219, 112, 147);
    static constexpr engine::Color PapayaWhip = detail::ColorFromBytes(255, 239, 213);
    static constexpr engine::Color PeachPuff = detail::ColorFromBytes(255, 218, 185);
    static constexpr engine::Color Peru = detail::ColorFromBytes(205, 133, 63);
    static constexpr engine::Color Pink = detail::ColorFromBytes(255, 192, 203);
    static constexpr engine::Color Plum = detail::ColorFromBytes(221, 160, 221);
    static constexpr engine::Color PowderBlue = detail::ColorFromBytes(176, 224, 230);
    // Half-strength Magenta: 128 where that has 255. DarkMagenta, at 139, is slightly brighter.
    static constexpr engine::Color Purple = detail::ColorFromBytes(128, 0, 128);
    // Converts without rounding to exactly (1.0, 0.0, 0.0, 1.0), since 255 / 255 and 0 / 255 are
    // exact.
    static constexpr engine::Color Red = detail::ColorFromBytes(255, 0, 0);
    static constexpr engine::Color RosyBrown = detail::ColorFromBytes(188, 143, 143);
    static constexpr engine::Color RoyalBlue = detail::ColorFromBytes(65, 105, 225);
    static constexpr engine::Color SaddleBrown = detail::ColorFromBytes(139, 69, 19);
    static constexpr engine::Color Salmon = detail::ColorFromBytes(250, 128, 114);
    static constexpr engine::Color SandyBrown = detail::ColorFromBytes(244, 164, 96);
    static constexpr engine::Color SeaGreen = detail::ColorFromBytes(46, 139, 87);
    static constexpr engine::Color Seashell = detail::ColorFromBytes(255, 245, 238);
    static constexpr engine::Color Sienna = detail::ColorFromBytes(160, 82, 45);
    static constexpr engine::Color Silver = detail::ColorFromBytes(192, 192, 192);
    static constexpr engine::Color SkyBlue = detail::ColorFromBytes(135, 206, 235);
    static constexpr engine::Color SlateBlue = detail::ColorFromBytes(106, 90, 205);
    static constexpr engine::Color SlateGray = detail::ColorFromBytes(112, 128, 144);
    static constexpr engine::Color Snow = detail::ColorFromBytes(255, 250, 250);
    static constexpr engine::Color SpringGreen = detail::ColorFromBytes(0, 255, 127);
    static constexpr engine::Color SteelBlue = detail::ColorFromBytes(70, 130, 180);
    static constexpr engine::Color Tan = detail::ColorFromBytes(210, 180, 140);
    static constexpr engine::Color Teal = detail::ColorFromBytes(0, 128, 128);
    static constexpr engine::Color Thistle = detail::ColorFromBytes(216, 191, 216);
    // As text from ColorToHex this is "FF6347FF": 255 is FF, 99 is 63, 71 is 47, and the last FF
    // is the opaque alpha.
    static constexpr engine::Color Tomato = detail::ColorFromBytes(255, 99, 71);
    static constexpr engine::Color Turquoise = detail::ColorFromBytes(64, 224, 208);
    static constexpr engine::Color Violet = detail::ColorFromBytes(238, 130, 238);
    static constexpr engine::Color Wheat = detail::ColorFromBytes(245, 222, 179);
    // Every channel is exactly 1.0, so multiplying another colour by it leaves that colour
    // unchanged.
    static constexpr engine::Color White = detail::ColorFromBytes(255, 255, 255);
    static constexpr engine::Color WhiteSmoke = detail::ColorFromBytes(245, 245, 245);
    static constexpr engine::Color Yellow = detail::ColorFromBytes(255, 255, 0);
    // A different colour from GreenYellow (173, 255, 47), which is brighter; swapping the two
    // words still compiles.
    static constexpr engine::Color YellowGreen = detail::ColorFromBytes(154, 205, 50);

    // Bytes 0 to 255, opaque.
    static engine::Color RGBToColor(int red, int green, int blue);
    // Bytes 0 to 255 and an alpha of 0 to 1, used as given.
    static engine::Color RGBToColor(int red, int green, int blue, float alpha);
    // "RGB", "RGBA", "RRGGBB" or "RRGGBBAA", with or without a leading '#'.
    // Text that is none of these gives opaque black, the engine's default colour.
    static engine::Color HexToColor(std::string_view hex);
    // Returns a new colour and leaves the argument alone, which is how a constant is made
    // translucent: WithAlpha(Red, 0.5f) gives (1, 0, 0, 0.5). The old alpha is replaced, not
    // multiplied, so applying 0.5 twice still gives 0.5. The value is not clamped.
    static engine::Color WithAlpha(const engine::Color& color, float alpha);
    // Eight upper-case digits RRGGBBAA without '#', each channel rounded from 0..255,
    // ready for a rich-text colour tag "<#" + hex + ">".
    static std::string ColorToHex(const engine::Color& color);
};

} // namespace game
