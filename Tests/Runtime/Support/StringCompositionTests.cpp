// Splitting, trimming, joining and concatenation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Support/StringComposition.h"

TEST(StringComposition, SplitSkipsEmptyPiecesAndKeepsTheRestAfterTheLimit)
{
    struct Case
    {
        const char* text;
        // The largest number of pieces, with zero or less meaning no limit. At 3, "a  b c d" gives
        // "a" and "b", and the third piece is the unsplit rest "c d". At 1 nothing is split, and
        // both spaces stay.
        int limit;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a  b c d", 3, {"a", "b", "c d"}},
        {"a  b c d", 1, {"a  b c d"}},
        {"a  b c d", 0, {"a", "b", "c", "d"}},
        {"a  b c d", -2, {"a", "b", "c", "d"}},
        {" a  b ", 0, {"a", "b"}},
        {" a  b ", 2, {"a", " b "}},  // the rest starts right after the separator that ended a
        {"a b", 5, {"a", "b"}},
        {"   ", 2, {}},
        {"", 1, {}},
    };
    for (const Case& c : cases)
    {
        // The element already present shows that SplitString appends to the vector and does not
        // clear it.
        std::vector<std::string> pieces{"kept"};
        SplitString(c.text, ' ', pieces, c.limit);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(expected, pieces) << "\"" << c.text << "\" limit " << c.limit;
    }
}

TEST(StringComposition, TrimRemovesSetCharactersAtBothEnds)
{
    EXPECT_EQ("", TrimString(" \n\t \n", " \n\t"));
    // The second argument is a set and not a sequence: tab and newline go, whatever their order in
    // it. The space inside stays although it is in the set, because trimming stops at the first
    // character outside the set.
    EXPECT_EQ("x y", TrimString("\tx y\n", " \n\t"));
    EXPECT_EQ("", TrimString("", " "));
    EXPECT_EQ("abc", TrimString("abc", ""));
    EXPECT_EQ("b", TrimString("aaba", "a"));
}

TEST(StringComposition, JoinAddsTheSeparatorOnlyBetweenTwoTexts)
{
    EXPECT_EQ("b", TempStringJoin("", ", ", "b"));
    EXPECT_EQ("a", TempStringJoin("a", ", ", ""));
    EXPECT_EQ("a, b", TempStringJoin("a", ", ", "b"));
    EXPECT_EQ("", TempStringJoin("", ", ", ""));
}

TEST(StringComposition, Concat)
{
    EXPECT_EQ("Cube(Clone)", ConcatCStrings("Cube", "(Clone)"));
    // A null first text counts as empty.
    EXPECT_EQ(" Instance", ConcatCStrings(nullptr, " Instance"));
}
