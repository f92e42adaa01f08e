// Font descriptions: lists of font files tried in order, so a face that comes
// with the system is used where it is installed and another where it is not.

#include "support/EngineFixture.h"

#include "engine/DataError.h"
#include "engine/ui/Font.h"

#include <SDL_ttf.h>

#include <string>

using namespace engine;
using engine::ui::Font;

namespace {

class FontTest : public testsupport::EngineTest {};

TEST_F(FontTest, ADescriptionTakesTheFirstFileThatIsThere) {
    const Font* font = Assets::Load<Font>("fonts/Choice.font");
    ASSERT_NE(font, nullptr);
    TTF_Font* regular = font->Face(16, false);
    TTF_Font* bold = font->Face(16, true);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(regular), "DejaVu Sans");
    EXPECT_STREQ(TTF_FontFaceStyleName(bold), "Bold") << "bold texts read the bold list";
}

TEST_F(FontTest, DescriptionsThatCannotGiveAFontAreDataErrorsNamingThem) {
    struct Case {
        const char* path;
        const char* field;
    };
    for (const Case& c : {Case{"fonts/NoneThere.font", "files"}, Case{"fonts/UnknownKey.font", "italic"}}) {
        SCOPED_TRACE(c.path);
        try {
            Assets::Load<Font>(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& error) {
            EXPECT_EQ(error.File(), c.path);
            EXPECT_EQ(error.Field(), c.field);
        }
    }
}

} // namespace
