/*
 * Runs IsValidUTF8 over a table of whole, cut-short and malformed byte strings; the empty string
 * counts as valid, and percent signs are ordinary characters to it.
 */
#include "Classes/Shell/Keyboard/KeyboardTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(KeyboardTypesTests, WholeUTF8IsToldFromBrokenSequences)
{
    struct Case
    {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain %s%n", true},
        {"Grüße 日本 😀", true},
        {std::string("\xC3", 1), false},
        {"\xE6\x97", false},
        {"\x80", false},
        {"\xC0\xAF", false},
        {"\xF5\x80\x80\x80", false},
        {"a\xC3(", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.valid, IsValidUTF8(c.text));
    }
}
}  // namespace
