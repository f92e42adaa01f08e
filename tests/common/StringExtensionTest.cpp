// Text clean-up and cuts, including the cases where a cut leaves the text alone.

#include "common/StringExtension.h"

#include <gtest/gtest.h>

using game::StringExtension;

namespace {

// Runs text helpers on literal inputs and compares the whole result. The cuts share one table, so
// that all four are tried on each text, including separators that are absent, empty or at the very
// start. The remaining tests cover white space and text whose characters take more than one byte.
TEST(StringExtensionTest, CutsAtFirstAndLastOccurrence) {
    struct Case {
        const char* text;
        const char* input;
        const char* afterFirst;
        const char* beforeFirst;
        const char* afterLast;
        const char* beforeLast;
    };
    // The "after" cuts keep the separator and the "before" cuts drop it: "a.b.c" gives "a." and
    // "b.c" at the first dot.
    const Case cases[] = {
        {"a.b.c", ".", "a.", "b.c", "a.b.", "c"},
        // The only occurrence at position 0: every cut leaves the text unchanged.
        {".ab", ".", ".ab", ".ab", ".ab", ".ab"},
        // A later occurrence is still used by the "last" cuts.
        {".a.b", ".", ".a.b", ".a.b", ".a.", "b"},
        {"abc", ".", "abc", "abc", "abc", "abc"},
        {"abc", "", "abc", "abc", "abc", "abc"},
        {"x::y::z", "::", "x::", "y::z", "x::y::", "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.input);
        EXPECT_EQ(StringExtension::RemoveEverythingAfterFirst(c.text, c.input), c.afterFirst);
        EXPECT_EQ(StringExtension::RemoveEverythingBeforeFirst(c.text, c.input), c.beforeFirst);
        EXPECT_EQ(StringExtension::RemoveEverythingAfterLast(c.text, c.input), c.afterLast);
        EXPECT_EQ(StringExtension::RemoveEverythingBeforeLast(c.text, c.input), c.beforeLast);
    }
}

TEST(StringExtensionTest, WhiteSpaceOperations) {
    EXPECT_EQ(StringExtension::RemoveWhiteSpaces(" Bolt \t Brawl\r\n_Banner "), "BoltBrawl_Banner");
    // Tabs and line breaks go without a replacement, but the plain space stays.
    EXPECT_EQ(StringExtension::RemoveSpecialCharacters("a\tb\r\nc d"), "abc d");
    EXPECT_EQ(StringExtension::ConvertMultipleSpacesToSingleSpace("a\tb  \n c"), "a b c");
    // Even a single tab is turned into a space, not just runs of several characters.
    EXPECT_EQ(StringExtension::ConvertMultipleSpacesToSingleSpace("\t"), " ");
}

TEST(StringExtensionTest, TruncateAndReverseCountCharactersNotBytes) {
    EXPECT_EQ(StringExtension::TruncateAfterIndex("abcde", 4), "abcde");
    EXPECT_EQ(StringExtension::TruncateAfterIndex("abcde", 9), "abcde");
    // The index is the last one kept, so 1 leaves two characters and -1 leaves none.
    EXPECT_EQ(StringExtension::TruncateAfterIndex("abcde", 1), "ab");
    EXPECT_EQ(StringExtension::TruncateAfterIndex("abcde", 0), "a");
    EXPECT_EQ(StringExtension::TruncateAfterIndex("abcde", -1), "");
    // The first character takes two bytes, so keeping two characters means keeping three bytes.
    EXPECT_EQ(StringExtension::TruncateAfterIndex("\xc3\xa9t\xc3\xa9", 1), "\xc3\xa9t");
    // The literal is split because a hex escape takes in every hex digit that follows, and "ba"
    // would be read as part of it.
    EXPECT_EQ(StringExtension::Reverse("ab\xe2\x9c\x93"), "\xe2\x9c\x93"
                                                          "ba");
    // The cast selects the overload for C strings; a std::string must not be built from null.
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
    EXPECT_FALSE(StringExtension::IsNullOrEmpty(std::string(" ")));
}

} // namespace
