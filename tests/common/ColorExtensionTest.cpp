// Named colours and the conversions between colours and hexadecimal text.

#include "common/ColorExtension.h"

#include <gtest/gtest.h>

using engine::Color;
using game::ColorExtension;

namespace {

// Checks colour conversions against channel values worked out by hand as bytes over 255. Parsing
// and printing are also run back to back, so that a text survives the trip through a colour.
TEST(ColorExtensionTest, NamedColoursAreTheKeywordBytesOverTwoFiftyFive) {
    EXPECT_EQ(ColorExtension::Wheat, Color(245 / 255.0f, 222 / 255.0f, 179 / 255.0f, 1.0f));
    EXPECT_EQ(ColorExtension::LightGoldenodYellow, Color(250 / 255.0f, 250 / 255.0f, 210 / 255.0f, 1.0f));
    EXPECT_EQ(ColorExtension::Aqua, ColorExtension::Cyan);
    EXPECT_EQ(ColorExtension::Fuchsia, ColorExtension::Magenta);
    EXPECT_EQ(ColorExtension::RGBToColor(165, 42, 42), ColorExtension::Brown);
    EXPECT_EQ(ColorExtension::RGBToColor(255, 0, 0, 0.25f), Color(1, 0, 0, 0.25f));
}

TEST(ColorExtensionTest, HexToColorAcceptsEveryFormWithOrWithoutTheHash) {
    // Short forms double each digit: the last 8 in 0f08 becomes 88, which is 136, while the full
    // form's 80 is 128. Alpha is 1 when the text has none. Five digits, a letter beyond F and
    // empty text are all rejected.
    const std::pair<const char*, Color> cases[] = {
        {"FF0000", Color(1, 0, 0, 1)},
        {"#FF0000", Color(1, 0, 0, 1)},
        {"00FF0080", Color(0, 1, 0, 128 / 255.0f)},
        {"#00f", Color(0, 0, 1, 1)},
        {"0f08", Color(0, 1, 0, 136 / 255.0f)},
        // Rejected text gives the engine's default colour.
        {"12345", Color()},
        {"#GG0000", Color()},
        {"", Color()},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ColorExtension::HexToColor(text), expected) << text;
    }
}

TEST(ColorExtensionTest, ColorToHexRoundsEachChannel) {
    EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::White), "FFFFFFFF");
    EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::Black), "000000FF");
    // 0.5 * 255 = 127.5 gives 80, 0.002 * 255 = 0.51 gives 01 and 0.998 * 255 = 254.49 gives FE.
    // Cutting off the fraction would give 7F and 00 for the first two.
    EXPECT_EQ(ColorExtension::ColorToHex(Color(0.5f, 0.002f, 0.998f, 0.0f)), "8001FE00");
    EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::HexToColor("ECE058FF")), "ECE058FF");
    EXPECT_EQ(ColorExtension::ColorToHex(ColorExtension::WithAlpha(ColorExtension::Red, 0.0f)), "FF000000");
}

} // namespace
