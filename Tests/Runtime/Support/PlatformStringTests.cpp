// Platform strings: conversions refuse texts without a form on the other side.
#include <gtest/gtest.h>

#include "Runtime/Support/PlatformString.h"

TEST(PlatformString, ValidUTF8RoundTrips)
{
    const char* texts[] = {"", "Bookstore", "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x93\x9A shelf"};
    for (const char* text : texts)
    {
        const PlatformString converted = StringToPlatformString(text);
        EXPECT_EQ(CoreString(text), PlatformStringToString(&converted)) << text;
    }
    // This character lies above U+FFFF, so its four UTF-8 bytes become two 16-bit units, the
    // surrogate pair D83D DCDA.
    EXPECT_EQ(u"\U0001F4DA", StringToPlatformString(CoreString("\xF0\x9F\x93\x9A")));
}

TEST(PlatformString, InvalidUTF8GivesTheEmptyPlatformString)
{
    // In order: a byte UTF-8 never uses, a sequence cut short, an overlong "/", an encoded
    // surrogate, a stray continuation byte and a value above U+10FFFF. One bad byte rejects the
    // whole text, so the "ok" is not kept.
    const char* texts[] = {"\xFF", "ok\xC3", "\xC0\xAF", "\xED\xA0\x80", "a\x80z", "\xF4\x90\x80\x80"};
    for (const char* text : texts)
        EXPECT_EQ(u"", StringToPlatformString(text)) << text;
    EXPECT_EQ(u"", StringToPlatformString(static_cast<const char*>(nullptr)));
}

TEST(PlatformString, UnpairedSurrogatesHaveNoUTF8Form)
{
    const PlatformString cases[] = {u"a\xD800", PlatformString(1, u'\xDC00'), PlatformString(u"\xD800x")};
    for (const PlatformString& text : cases)
        EXPECT_EQ(CoreString(), PlatformStringToString(&text));
    EXPECT_EQ(CoreString(), PlatformStringToString(nullptr));
}

TEST(PlatformString, ToLowerASCIILowersOnlyASCIILetters)
{
    // The signs at the end are the direct neighbours of the ranges A to Z and a to z, where a
    // bound wrong by one would show.
    CoreString text("ABC xyz \xC3\x89 @[`{");
    ToLowerASCII(text);
    EXPECT_EQ(CoreString("abc xyz \xC3\x89 @[`{"), text);
}
