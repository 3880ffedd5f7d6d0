// Byte-wise and case-folding comparisons.
#include <gtest/gtest.h>

#include "Runtime/Support/StringCompare.h"

namespace
{
// Reduces a result to -1, 0 or 1, because the table pins the order and not the size of the
// difference: 5 gives 1 - 0 and -5 gives 0 - 1.
int Sign(int value) { return (value > 0) - (value < 0); }
}

TEST(StringCompare, ComparesUnsignedBytesAndFoldsOnlyUpperCaseLetters)
{
    struct Case
    {
        const char* a;
        const char* b;
        int strCmp;
        int strICmp;
    };
    // "\xff" counts as 255 and sorts after "a"; read as a signed char it would be -1 and sort
    // before it. "a" against "B" changes sign with folding: 97 is above 66 but below 98.
    const Case cases[] = {
        {"ABC", "abc", -1, 0},
        {"a", "B", 1, -1},
        {"[", "A", 1, -1},  // 'A' folds down to 'a', not '[' up
        {"abc", "abcd", -1, -1},
        {"", "", 0, 0},
        {"\xff", "a", 1, 1},
        {"\xc4", "\xe4", -1, -1},  // no locale: other letters keep their case
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.strCmp, Sign(StrCmp(c.a, c.b))) << c.a << " / " << c.b;
        EXPECT_EQ(c.strICmp, Sign(StrICmp(c.a, c.b))) << c.a << " / " << c.b;
    }
    // Here the exact value matters: StrCmp returns the difference of the first unequal bytes, 97 -
    // 66 = 31.
    EXPECT_EQ('a' - 'B', StrCmp("a", "B"));
}

TEST(StringCompare, BeginsWith)
{
    EXPECT_TRUE(StringBeginsWith("abc", ""));
    EXPECT_TRUE(StringBeginsWith("abc", "ab"));
    EXPECT_TRUE(StringBeginsWith("abc", "abc"));
    EXPECT_FALSE(StringBeginsWith("ab", "abc"));
    EXPECT_FALSE(StringBeginsWith("abc", "aB"));
}
