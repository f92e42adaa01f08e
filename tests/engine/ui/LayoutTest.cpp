// Rect layout under a canvas scaler, layout groups and content-size fitters.

#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/internal/CanvasSystem.h"
#include "engine/ui/internal/TextLayout.h"

#include <cmath>
#include <functional>

using namespace engine;
using namespace engine::ui;

namespace {

// The element's rectangle on screen: bottom-left corner and size.
Rect ScreenRect(const char* path) {
    // Corner 0 is the bottom-left and corner 2 the top-right, which is enough for an upright
    // rectangle. World units are used as screen pixels here.
    SceneObject* object = FindObjectByPath(path);
    EXPECT_NE(object, nullptr) << path;
    Vector3 corners[4];
    object->GetRectTransform()->GetWorldCorners(corners);
    return Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// Compares to a hundredth of a pixel, as scaling leaves small rounding errors; the label tells
// which element and which side failed.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

class LayoutTest : public uitest::UiTest {};

// At 1600×600 the width is twice that of the first screen and the height the same, and the
// expected factor is the geometric mean of 2 and 1, about 1.414. Sizes and margins in the scene
// are multiplied by it, while the canvas still fills the screen.
TEST_F(LayoutTest, AnchorsFollowTheScreenThroughTheScaler) {
    SceneManager::LoadSceneNow("UILayout");
    const struct {
        int width;
        int height;
        float scale;
    } screens[] = {{800, 600, 1.0f}, {1600, 1200, 2.0f}, {1600, 600, std::sqrt(2.0f)}};
    for (const auto& screen : screens) {
        Screen::SetSizeOverride(screen.width, screen.height);
        Frames(1);
        const float s = screen.scale;
        const auto* canvas = FindObject("Canvas")->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f) << screen.width << "x" << screen.height;
        const float w = static_cast<float>(screen.width);
        const float h = static_cast<float>(screen.height);
        ExpectRect(ScreenRect("Canvas"), {0, 0, w, h}, "canvas");
        // The corner element keeps 10 units to the right edge and 20 to the top. At 1600×1200 that
        // puts it at (1380, 1060) with a size of 200×100.
        ExpectRect(ScreenRect("Canvas/Corner"), {w - 110 * s, h - 70 * s, 100 * s, 50 * s}, "corner");
        // Stretched with the screen: margins of 20 at the sides and 30 above and below scale, and
        // the size takes up what is left.
        ExpectRect(ScreenRect("Canvas/Inset"), {20 * s, 30 * s, w - 40 * s, h - 60 * s}, "inset");
    }
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesItsColumn) {
    SceneManager::LoadSceneNow("UILayout");
    Frames(1);
    const Rect column = ScreenRect("Canvas/Column");
    // Padding 10 + 30 + 4 + 40 + 4 + 20 + padding 10: the outside and hidden children take no room.
    ExpectRect(column, {0, 600 - 118, 200, 118}, "column");
    // The column hangs from the top of the 600 high screen, so the children are measured downwards
    // from here.
    const float top = column.YMax();
    // Widths are controlled and expanded to the padded width; heights are the children's own.
    ExpectRect(ScreenRect("Canvas/Column/A"), {5, top - 10 - 30, 190, 30}, "A");
    // 44 is what lies above B: padding 10, A's 30 and a gap of 4. For C, B's 40 and another gap
    // make it 88.
    ExpectRect(ScreenRect("Canvas/Column/B"), {5, top - 44 - 40, 190, 40}, "B");
    ExpectRect(ScreenRect("Canvas/Column/C"), {5, top - 88 - 20, 190, 20}, "C");
    // Still its own width and not the 190 given to the others, so the group leaves this child
    // alone.
    EXPECT_NEAR(FindObjectByPath("Canvas/Column/Outside")->GetRectTransform()->Size().x, 50.0f, 1e-4f);
}

TEST_F(LayoutTest, HorizontalGroupCentresChildrenThatKeepTheirSize) {
    SceneManager::LoadSceneNow("UILayout");
    Frames(1);
    // 30 + 10 + 40 = 80 wide in a row of 200: 60 to spare on each side; 15 above and below.
    ExpectRect(ScreenRect("Canvas/Row/Narrow"), {60, 15, 30, 20}, "narrow");
    // Narrow's start at 60, plus its width of 30 and the gap of 10.
    ExpectRect(ScreenRect("Canvas/Row/Wide"), {100, 15, 40, 20}, "wide");
}

TEST_F(LayoutTest, FitterTakesTheTextsPreferredSizeAndBoldIsWider) {
    SceneManager::LoadSceneNow("UILayout");
    Frames(1);
    const auto* label = FindObjectByPath("Canvas/Label")->GetComponent<Text>();
    // Guards the comparisons below, which would also hold for a text that measured as empty.
    ASSERT_GT(label->PreferredWidth(), 50.0f);
    EXPECT_NEAR(label->GetRectTransform()->Size().x, label->PreferredWidth(), 1e-3f);
    EXPECT_NEAR(label->GetRectTransform()->Size().y, label->PreferredHeight(), 1e-3f);
    EXPECT_GT(label->PreferredHeight(), 20.0f);

    // The same words without the bold tag are narrower; with the tags shown as text, wider still.
    SceneObject& canvas = *FindObject("Canvas");
    auto& plain = *MakeElement("Plain", canvas, {100, 100}, {10, 10}).AddComponent<Text>();
    plain.SetText("Hello world");
    plain.SetFontSize(20);
    auto& raw = *MakeElement("Raw", canvas, {100, 100}, {10, 10}).AddComponent<Text>();
    raw.SetText("Hello <b>world</b>");
    raw.SetFontSize(20);
    raw.SetRichText(false);
    // No frame has run since these texts were made, so the preferred width has to be worked out
    // from the current text and not read from the last layout.
    EXPECT_LT(plain.PreferredWidth(), label->PreferredWidth());
    EXPECT_GT(raw.PreferredWidth(), label->PreferredWidth());
}

TEST_F(LayoutTest, WrappedTextBreaksAtSpacesToFitItsWidth) {
    SceneObject& canvas = MakeCanvas();
    auto& text = *MakeElement("Text", canvas, {400, 300}, {120, 200}).AddComponent<Text>();
    text.SetText("one two three four five six seven");
    text.SetFontSize(16);
    Frames(1);
    // The preferred width is that of the text on a single line, whatever the element's own width.
    // It must exceed 120 or there would be nothing to wrap.
    const float oneLine = text.PreferredWidth();
    ASSERT_GT(oneLine, 120.0f);
    const int wrapped = text.LineCount();
    EXPECT_GE(wrapped, 3);
    // The preferred height, unlike the width, does follow the wrapping: more than 2.5 times the
    // font size means at least three lines' worth.
    EXPECT_GT(text.PreferredHeight(), 2.5f * 16.0f);

    text.SetWrapping(false);
    // Read straight after the setting changes, with no frame between, so a line count kept from
    // before would show up here.
    EXPECT_EQ(text.LineCount(), 1);
    // Explicit line breaks still break; a word longer than the line is split.
    text.SetText("a\nb");
    EXPECT_EQ(text.LineCount(), 2);
    text.SetWrapping(true);
    text.SetText("Supercalifragilisticexpialidocious");
    // There is no space to break at, so two lines or more mean that the word itself was cut.
    EXPECT_GE(text.LineCount(), 2);
    // Text the font cannot break, or bytes that are not UTF-8, still lay out.
    text.SetText("\xff\xfe broken \xc3 utf-8 <b><size=0> <size=99999>huge</size>");
    // The string mixes stray bytes, an unclosed tag and sizes of 0 and 99999. The count itself
    // matters little; the layout has to finish and give at least one line.
    EXPECT_GE(text.LineCount(), 1);
}

TEST_F(LayoutTest, AColouredPhraseWrapsWholeRatherThanSplit) {
    TextLayout::Settings settings;
    settings.font = Font::Default();
    ASSERT_NE(settings.font, nullptr);
    settings.fontSize = 13.0f;
    // Measured without wrapping, so this is the true width of the words, from which the limit
    // below is made.
    settings.wrap = false;
    TextLayout measure;
    measure.Build("Are you sure you want to reset the", settings);
    // Room for "... reset the" but not for "game?" after it.
    settings.wrap = true;
    // Two pixels to spare keep rounding from pushing the last word down, yet are far too few for
    // another word.
    settings.maxWidth = measure.Width() + 2.0f;

    TextLayout plain;
    plain.Build("Are you sure you want to reset the game?", settings);
    ASSERT_EQ(plain.Lines().size(), 2u);
    EXPECT_NEAR(plain.Lines()[0].width, measure.Width(), 1.0f) << "plain words fill the line";

    TextLayout coloured;
    coloured.Build("Are you sure you want to <#FF0000FF>reset the game</color>?", settings);
    ASSERT_EQ(coloured.Lines().size(), 2u);
    // Without this flag the loop would pass even if no piece had a colour.
    bool sawPhrase = false;
    for (const TextLayout::Piece& piece : coloured.Pieces()) {
        if (piece.hasColor) {
            sawPhrase = true;
            // Lines count from 0, so the whole phrase must be on the second line, although \"reset
            // the\" would have fitted on the first.
            EXPECT_EQ(piece.line, 1) << piece.text;
        }
    }
    EXPECT_TRUE(sawPhrase);

    // A phrase longer than a line still breaks inside, as plain words do.
    settings.maxWidth = measure.Width() * 0.3f;
    TextLayout narrow;
    // At three tenths of the measured width the phrase has no line it fits on whole, so keeping it
    // together must give way to breaking at its spaces.
    narrow.Build("to <#FF0000FF>reset the game</color>?", settings);
    EXPECT_GE(narrow.Lines().size(), 3u);
}

TEST_F(LayoutTest, ContentSizeFitterSizesAGroupAroundWrappedText) {
    SceneObject& canvas = MakeCanvas();
    SceneObject& box = MakeElement("Box", canvas, {400, 300}, {150, 10});
    auto* group = box.AddComponent<VerticalLayoutGroup>();
    group->SetPadding({2, 2, 2, 2});
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    // Fits the height alone, so the box keeps its width of 150 and the text has to wrap inside it.
    box.AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto& text = *MakeElement("Text", box, {0, 0}, {10, 10}).AddComponent<Text>();
    text.SetText("short");
    Frames(1);
    const float oneLine = box.GetRectTransform()->Size().y;
    EXPECT_NEAR(oneLine, text.PreferredHeight() + 4.0f, 1e-3f);
    // 150 less the padding of 2 on both sides.
    EXPECT_NEAR(text.GetRectTransform()->Size().x, 146.0f, 1e-3f);

    text.SetText("a much longer text that cannot fit on one line of this narrow box");
    Frames(1);
    // Taking off the padding of 4 leaves the height of a single line, so the box must have grown
    // by about two lines or more.
    EXPECT_GT(box.GetRectTransform()->Size().y, 2.5f * (oneLine - 4.0f));
}

// Layout runs only around what changed: the groups and fitters a change can
// reach, each pass; a canvas where nothing changed lays out nothing.
TEST_F(LayoutTest, OnlyWhatChangedIsLaidOutAgain) {
    SceneManager::LoadSceneNow("UILayout");
    // Settles the freshly loaded scene first; otherwise the first case would count the initial
    // layout.
    Frames(1);
    auto* label = FindObjectByPath("Canvas/Label")->GetComponent<Text>();
    // Measures anew at each call, since the column's height changes from case to case.
    auto column = [] { return ScreenRect("Canvas/Column"); };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::uint64_t runs; // groups and fitters laid out again
        std::function<void()> check;
    };
    // The cases run in order on one scene and build on each other. B growing from 40 to 60 takes
    // the column from 118 to 138; the hidden child adds 40 and a gap of 4 for 182; doubling the
    // scale gives 364. The 4 runs of the last case are the column's group and fitter, the row's
    // group and the label's fitter.
    const Case cases[] = {
        {"nothing changed", [] {}, 0, [] {}},
        {"a text under a fitter",
         [label] { label->SetText("Hello <b>wider world</b>"); }, 1,
         [label] { EXPECT_NEAR(label->GetRectTransform()->Size().x, label->PreferredWidth(), 1e-3f); }},
        {"the same text again", [label] { label->SetText("Hello <b>wider world</b>"); }, 0, [] {}},
        {"a child's size in a column: the group and the column's fitter",
         [] { FindObjectByPath("Canvas/Column/B")->GetRectTransform()->SetSizeDelta({50, 60}); }, 2,
         [column] {
             EXPECT_NEAR(column().height, 138.0f, 1e-3f);
             EXPECT_NEAR(ScreenRect("Canvas/Column/C").y, 600 - 138 + 10, 1e-3f);
         }},
        {"a hidden child shown",
         [] { FindObjectByPath("Canvas/Column/Hidden")->SetActive(true); }, 2,
         [column] { EXPECT_NEAR(column().height, 182.0f, 1e-3f); }},
        {"a child of the row moved out of the group's order",
         [] { FindObjectByPath("Canvas/Row/Wide")->GetTransform().SetAsFirstSibling(); }, 1,
         [] { EXPECT_NEAR(ScreenRect("Canvas/Row/Wide").x, 60.0f, 1e-3f); }},
        {"the screen resized: everything", [] { Screen::SetSizeOverride(1600, 1200); }, 4,
         [column] { EXPECT_NEAR(column().height, 2 * 182.0f, 1e-2f); }},
    };
    const CanvasSystem& system = CanvasSystem::Get();
    for (const Case& c : cases) {
        c.change();
        // Read after the change and before the frame, so the difference is the work done by that
        // one frame.
        const std::uint64_t before = system.LayoutRuns();
        Frames(1);
        EXPECT_EQ(system.LayoutRuns() - before, c.runs) << c.what;
        c.check();
        const std::uint64_t after = system.LayoutRuns();
        // A second frame without a change shows that the layout settled in one go and did not mark
        // itself as changed again.
        Frames(1);
        EXPECT_EQ(system.LayoutRuns(), after) << c.what << ": the next frame has nothing to do";
    }
}

} // namespace
