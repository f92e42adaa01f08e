// The text tags: colours, bold and size, and malformed tags shown as written.

#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ui::RichText;

namespace {

// A run written as "text|b|#RRGGBBAA|size", with "-" for plain parts.
std::string Describe(const RichText::Run& run) {
    // A size of 0 means no size was set, while colour has its own flag, so any colour value can be
    // told from none. The cast drops fractions of a size, so a case can only check whole ones.
    return run.text + "|" + (run.bold ? "b" : "-") + "|" + (run.hasColor ? "#" + run.color.ToHex() : "-") +
           "|" + (run.size > 0.0f ? std::to_string(static_cast<int>(run.size)) : "-");
}

// Turns the parsed runs into strings in their order, so one vector comparison checks text, styles
// and splitting together, and a failure prints readable parts.
std::vector<std::string> Runs(const std::string& text) {
    std::vector<std::string> out;
    for (const RichText::Run& run : RichText::Parse(text)) {
        out.push_back(Describe(run));
    }
    return out;
}

// One input with the runs expected from it, in order. An empty list means that parsing gives no
// runs at all, not one empty run.
struct Case {
    const char* text;
    std::vector<std::string> runs;
};

TEST(RichTextTest, TagsSetColourBoldAndSize) {
    const Case cases[] = {
        {"plain", {"plain|-|-|-"}},
        {"", {}},
        {"Would you like to <#FF0000FF>exit the game</color>?",
         {"Would you like to |-|-|-", "exit the game|-|#FF0000FF|-", "?|-|-|-"}},
        {"<b>Bold</b> then not", {"Bold|b|-|-", " then not|-|-|-"}},
        {"<size=30>big</size>small", {"big|-|-|30", "small|-|-|-"}},
        {"<color=#00FF0080>half green</color>", {"half green|-|#00FF0080|-"}},
        {"<#0F0>short form</color>", {"short form|-|#00FF00FF|-"}},
        // Tag names are not case-sensitive.
        {"<B>loud</B>", {"loud|b|-|-"}},
        // Each kind nests on its own: closing bold leaves the colour open.
        {"<b><#FF0000FF>x</b>y</color>z", {"x|b|#FF0000FF|-", "y|-|#FF0000FF|-", "z|-|-|-"}},
        // A closing colour goes back to the colour outside it.
        {"<#FF0000FF>r<#0000FFFF>b</color>r</color>",
         {"r|-|#FF0000FF|-", "b|-|#0000FFFF|-", "r|-|#FF0000FF|-"}},
        // Tags that open and close around nothing leave nothing behind.
        {"a<b></b>b", {"ab|-|-|-"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runs(c.text), c.runs) << c.text;
    }
}

// A bracket that starts no valid tag stays text, and the next bracket gets its own chance. In
// "a<b<c<b>d" the first two fail, so "a<b<c" is one plain run, and the third opens bold for "d".
TEST(RichTextTest, MalformedTagsShowAsWrittenAndOpenTagsRunToTheEnd) {
    const Case cases[] = {
        {"<b>never closed", {"never closed|b|-|-"}},
        {"stray </b> close", {"stray </b> close|-|-|-"}},
        {"stray </color> and </size>", {"stray </color> and </size>|-|-|-"}},
        {"<#GG0000FF>bad digits</color>", {"<#GG0000FF>bad digits</color>|-|-|-"}},
        {"<#FF00FF0>seven digits", {"<#FF00FF0>seven digits|-|-|-"}},
        {"<size=abc>x</size>", {"<size=abc>x</size>|-|-|-"}},
        {"<size=-4>x", {"<size=-4>x|-|-|-"}},
        {"<i>unknown</i>", {"<i>unknown</i>|-|-|-"}},
        {"a < b > c", {"a < b > c|-|-|-"}},
        {"no end <b", {"no end <b|-|-|-"}},
        {"<", {"<|-|-|-"}},
        {"<<b>x", {"<|-|-|-", "x|b|-|-"}},
        {"< b>spaced", {"< b>spaced|-|-|-"}},
        {"<<<b>x", {"<<|-|-|-", "x|b|-|-"}},
        {"a<b<c<b>d", {"a<b<c|-|-|-", "d|b|-|-"}},
        {"x<<<", {"x<<<|-|-|-"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runs(c.text), c.runs) << c.text;
    }
}

// A parser that recursed for each bracket, or rescanned the rest of the text from each, would run
// out of stack or take very long on this input.
TEST(RichTextTest, ALongRunOfOpeningBracketsIsText) {
    const std::string text = std::string(400000, '<') + "<b>end";
    const auto runs = RichText::Parse(text);
    // The count is asserted because the lines below index both runs.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, std::string(400000, '<'));
    EXPECT_EQ(runs[1].text, "end");
    EXPECT_TRUE(runs[1].bold);
}

// Plain skips parsing, so even a well-formed tag comes back as text in a single run without style.
TEST(RichTextTest, PlainKeepsTags) {
    const auto runs = RichText::Plain("<b>x</b>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>x</b>");
    EXPECT_FALSE(runs[0].bold);
}

} // namespace
