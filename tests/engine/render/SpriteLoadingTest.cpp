// Sprites from SVG and PNG files: raster size, settings beside the file, and
// data errors that name the file.

#include "support/EngineFixture.h"

#include "engine/internal/SceneBuilder.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/render/Render.h"
#include "engine/render/internal/SpriteLoader.h"

#include <SDL.h>

#include <optional>
#include <string>

using namespace engine;

namespace {

// Loads sprites from fixture files and checks their pixel size, pixels per unit, world size, pivot
// and border, then the text of the errors that bad files raise. An SVG is rasterised for the
// display scale in force when it is loaded, so the scale has to be set before the load. Loaded
// assets are shared until the engine is reset, which is why a test that tries several scales
// resets between them. The last test calls the SVG size parser directly and needs no engine.
class SpriteLoadingTest : public testsupport::EngineTest {};

TEST_F(SpriteLoadingTest, SvgIsRasterisedAtTheDisplayScaleAndKeepsItsWorldSize) {
    struct Case {
        float displayScale;
        int width, height;
        float pixelsPerUnit;
    };
    // Raster size and pixels per unit grow by the same factor, so their quotient stays put: 64 /
    // 100, 128 / 200 and 96 / 150 are all 0.64 units.
    for (const Case& c :
         {Case{1.0f, 64, 32, 100.0f}, Case{2.0f, 128, 64, 200.0f}, Case{1.5f, 96, 48, 150.0f}}) {
        Engine::Reset();
        Assets::SetRoot(TEST_FIXTURES);
        RenderSettings::SetDisplayScale(c.displayScale);
        const Sprite* sprite = Assets::Load<Sprite>("sprites/Box.svg");
        SCOPED_TRACE(c.displayScale);
        EXPECT_EQ(sprite->PixelWidth(), c.width);
        EXPECT_EQ(sprite->PixelHeight(), c.height);
        EXPECT_EQ(SpritePixels::Surface(*sprite)->w, c.width);
        EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), c.pixelsPerUnit);
        EXPECT_EQ(sprite->WorldSize(), Vector2(0.64f, 0.32f));
        // The left half of the art is red, the right half blue, at any scale.
        const auto* pixels = static_cast<const Uint8*>(SpritePixels::Surface(*sprite)->pixels);
        // Rows are stepped by the pitch, in bytes, because a surface may pad its rows. A pixel
        // takes 4 bytes in the order red, green, blue, alpha, so at scale 1 the red probe is byte
        // 64 of the middle row and the blue probe byte 4 * 48 + 2 = 194.
        const int row = SpritePixels::Surface(*sprite)->pitch * (c.height / 2);
        EXPECT_EQ(pixels[row + 4 * (c.width / 4)], 255);         // red channel, left quarter
        EXPECT_EQ(pixels[row + 4 * (3 * c.width / 4) + 2], 255); // blue channel, right quarter
    }
}

TEST_F(SpriteLoadingTest, SupersampledSvgIsFinerAtTheSameWorldAndBorderSize) {
    RenderSettings::SetDisplayScale(1.5f);
    const Sprite* sprite = Assets::Load<Sprite>("sprites/FineBox.svg");
    // 192 pixels over 0.64 units make 300 per unit, twice the 150 that Box.svg gets at the same
    // display scale.
    EXPECT_EQ(sprite->PixelWidth(), 192);
    EXPECT_EQ(sprite->PixelHeight(), 96);
    EXPECT_EQ(sprite->WorldSize(), Vector2(0.64f, 0.32f));
    // The nine-slice border keeps its share of the art.
    EXPECT_EQ(sprite->Border(), Rect(12, 12, 24, 24));
}

TEST_F(SpriteLoadingTest, PngKeepsItsSizeAndReadsTheSettingsBesideIt) {
    const Sprite* plain = Assets::Load<Sprite>("sprites/LeftRedRightBlue.png");
    EXPECT_EQ(plain->PixelWidth(), 32);
    EXPECT_EQ(plain->PixelHeight(), 16);
    EXPECT_FLOAT_EQ(plain->PixelsPerUnit(), 100.0f);
    EXPECT_EQ(plain->Pivot(), Vector2(0.5f, 0.5f));
    // Pixels are held in this one byte order whatever the file used, so code that indexes channels
    // by byte can rely on it.
    EXPECT_EQ(SpritePixels::Surface(*plain)->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));

    const Sprite* pivoted = Assets::Load<Sprite>("sprites/Pivoted.png");
    EXPECT_EQ(pivoted->PixelWidth(), 16);
    EXPECT_EQ(pivoted->PixelHeight(), 8);
    EXPECT_FLOAT_EQ(pivoted->PixelsPerUnit(), 16.0f);
    // 16 by 8 pixels at 16 per unit give 1 by 0.5 units.
    EXPECT_EQ(pivoted->WorldSize(), Vector2(1.0f, 0.5f));
    EXPECT_EQ(pivoted->Pivot(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(pivoted->Border(), Rect(1, 2, 3, 4));
    // Loaded once: the same asset comes back.
    EXPECT_EQ(Assets::Load<Sprite>("sprites/Pivoted.png"), pivoted);
}

TEST_F(SpriteLoadingTest, FilesThatCannotBeSpritesAreDataErrorsNamingTheFile) {
    struct Case {
        const char* path;
        const char* file;   // the file the error names
        const char* detail; // and what it says
    };
    for (const Case& c : {
             Case{"sprites/Broken.png", "sprites/Broken.png", "cannot decode"},
             Case{"sprites/NotAnSvg.svg", "sprites/NotAnSvg.svg", "not an SVG"},
             Case{"sprites/Missing.png", "sprites/Missing.png", "no such file"},
             Case{"sprites/Pivoted.png.json", "sprites/Pivoted.png.json", "type"},
             Case{"sprites/BadSettings.png", "sprites/BadSettings.png.json", "field 'pixelsPerUnit'"},
         }) {
        SCOPED_TRACE(c.path);
        try {
            Assets::Load<Sprite>(c.path);
            // Reached only when the load wrongly succeeds. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so the message
            // has to begin with the file's path.
            EXPECT_EQ(message.rfind(c.file, 0), 0u) << message;
            EXPECT_NE(message.find(c.detail), std::string::npos) << message;
        }
    }
}

TEST_F(SpriteLoadingTest, SceneFieldNamingABrokenSpriteNamesObjectFieldAndFile) {
    try {
        SceneManager::LoadSceneNow("RenderBrokenSprite");
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        const std::string message = e.what();
        // The error has to carry the whole trail, from the scene file through the object's path
        // and the component's field to the broken picture, so that whoever edits the data can find
        // the reference.
        EXPECT_NE(message.find("scenes/RenderBrokenSprite.json"), std::string::npos) << message;
        EXPECT_NE(message.find("object 'Holder/Picture'"), std::string::npos) << message;
        EXPECT_NE(message.find("SpriteRenderer.sprite"), std::string::npos) << message;
        EXPECT_NE(message.find("sprites/Broken.png"), std::string::npos) << message;
    }
}

TEST(SvgIntrinsicSize, ReadsLengthsInTheRasterisersUnitsOrFallsBackToTheViewBox) {
    struct Case {
        const char* document;
        std::optional<Vector2> size;
    };
    for (const Case& c : {
             // Lengths come out in pixels at 96 to the inch, so 72pt, 25.4mm and 2.54cm are each
             // 96. Percentages give no size of their own, so the last two viewBox numbers are
             // used, with spaces or commas between them; an origin of -5 does not change the 30 by
             // 40. The "width" inside stroke-width must not be taken for the attribute.
             Case{R"(<svg width="64" height="32">)", Vector2{64, 32}},
             Case{R"(<?xml version="1.0"?><svg xmlns="x" width='10px' height = "20px" >)", Vector2{10, 20}},
             Case{R"(<svg width="1in" height="72pt">)", Vector2{96, 96}},
             Case{R"(<svg width="25.4mm" height="2.54cm">)", Vector2{96, 96}},
             Case{R"(<svg width="100%" height="100%" viewBox="0 0 48, 24">)", Vector2{48, 24}},
             Case{R"(<svg viewBox="-5 -5 30 40">)", Vector2{30, 40}},
             Case{R"(<svg stroke-width="3" height="8" width="4">)", Vector2{4, 8}},
             Case{R"(<svg width="100%">)", std::nullopt},
             Case{"no document here", std::nullopt},
         }) {
        SCOPED_TRACE(c.document);
        const std::optional<Vector2> size = SpriteLoader::SvgIntrinsicSize(c.document);
        // Stops the test on a mismatch, so below this line either both sizes exist or neither
        // does, and c.size can be read whenever size is set.
        ASSERT_EQ(size.has_value(), c.size.has_value());
        if (size) {
            // Converting units in floating point may not land exactly on 96, so a small difference
            // is allowed.
            EXPECT_NEAR(size->x, c.size->x, 1e-3f);
            EXPECT_NEAR(size->y, c.size->y, 1e-3f);
        }
    }
}

} // namespace
