// Formatting limits and argument-list handling.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/TempString.h"

TEST(StringFormat, LongResultsAreCutAt10239Characters)
{
    const std::string input(20000, 'x');
    std::string formatted = FormatString("%s", input.c_str());
    EXPECT_EQ(input.substr(0, 10239), formatted);
    // The limit covers the whole result, so "ab" takes two places and 10237 of the x's remain.
    TempString temporary = FormatTempString("ab%s", input.c_str());
    ASSERT_EQ(10239u, temporary.size());
    EXPECT_EQ("abxx", temporary.substr(0, 4));
}

TEST(StringFormat, ShortResultsAreWhole)
{
    EXPECT_EQ("7 of 9: seven", FormatString("%d of %u: %s", 7, 9u, "seven"));
    EXPECT_EQ("-42", IntToString(-42));
    // Written as a subtraction because 2147483648 doesn't fit an int and can't simply be negated.
    EXPECT_EQ("-2147483648", IntToString(-2147483647 - 1));
    const std::string exact(10239, 'y');
    EXPECT_EQ(exact, FormatString("%s", exact.c_str()));
}

namespace
{
// Uses one va_list for two calls, which works only if FormatToBufferV reads from a copy of it.
int FormatTwice(char* buffer, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatToBufferV(buffer, size, format, arguments);
    int count = FormatToBufferV(buffer, size, format, arguments);
    va_end(arguments);
    return count;
}
}

TEST(StringFormat, FormatToBufferLeavesTheArgumentsForTheCaller)
{
    char buffer[8];
    // The return value is the full length, 7 + 1 + 3 = 11, although the 8-byte buffer holds just
    // seven characters and the terminator.
    EXPECT_EQ(11, FormatTwice(buffer, sizeof(buffer), "%s-%d", "abcdefg", 123));
    EXPECT_STREQ("abcdefg", buffer);
}
