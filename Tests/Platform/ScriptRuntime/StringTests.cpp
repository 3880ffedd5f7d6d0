// Script strings: UTF-8 and UTF-16 round trips (lone surrogates kept,
// ill-formed UTF-8 replaced), null distinct from empty, explicit lengths.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Support/UnicodeConversion.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using ostrac::Ref;
using ostrac::String;

std::u16string UnitsOf(const String* string) { return std::u16string(string->GetChars(), string->GetLength()); }
std::string Utf8Of(const String* string)
{
    ostrac::Utf8String text = string->ToUtf8();
    return std::string(text.data(), text.size());
}

TEST(ScriptString, RoundTripsBetweenUtf16AndUtf8)
{
    struct Case
    {
        std::u16string units;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Pellmora", "Pellmora"},
        {u"caf\u00E9", "caf\xC3\xA9"},
        {u"\u20AC5", "\xE2\x82\xAC"
                     "5"},
        {u"\U0001F4DA", "\xF0\x9F\x93\x9A"},
        // Unpaired surrogates are kept, each as its own 3-byte value.
        {std::u16string(1, char16_t(0xD800)), "\xED\xA0\x80"},
        {std::u16string(1, char16_t(0xDC00)) + u"a", "\xED\xB0\x80"
                                                     "a"},
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
    };
    for (const Case& c : cases)
    {
        Ref<String> fromUnits = String::CreateUtf16(c.units.data(), static_cast<int32_t>(c.units.size()));
        ASSERT_TRUE(fromUnits);
        EXPECT_EQ(c.utf8, Utf8Of(fromUnits.Get()));

        Ref<String> fromBytes = String::Create(c.utf8.data(), c.utf8.size());
        ASSERT_TRUE(fromBytes);
        EXPECT_EQ(c.units, UnitsOf(fromBytes.Get()));
        EXPECT_EQ(0, fromBytes->GetChars()[fromBytes->GetLength()]);
    }
}

TEST(ScriptString, IllFormedUtf8BecomesReplacementCharacters)
{
    struct Case
    {
        std::string utf8;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xC0\x80", u"\uFFFD\uFFFD"},
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82"
         "x",
         u"\uFFFD"
         "x"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
    {
        Ref<String> string = String::Create(c.utf8.data(), c.utf8.size());
        ASSERT_TRUE(string);
        EXPECT_EQ(c.units, UnitsOf(string.Get())) << testing::PrintToString(c.utf8);
    }
}

TEST(ScriptString, NullIsNotEmpty)
{
    Ref<String> empty = String::Create("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(0, empty->GetLength());
    EXPECT_TRUE(empty->ToUtf8().empty());
    EXPECT_FALSE(String::Create(nullptr));
    EXPECT_FALSE(String::Create(nullptr, 3));
    EXPECT_TRUE(ostrac::StringToUtf8(nullptr).empty());
    EXPECT_EQ("x", ostrac::StringToUtf8(String::Create("x").Get()));
}

// Native code gets the text up to the first NUL, so a check on it sees what
// a C text API will use; null gives the empty text.
TEST(ScriptString, NativeTextEndsAtTheFirstZero)
{
    const char bytes[] = {'a', '\0', 'b'};
    EXPECT_EQ("a", ostrac::Utf8(String::Create(bytes, sizeof(bytes)).Get()));
    EXPECT_EQ("", ostrac::Utf8(static_cast<const String*>(nullptr)));
    EXPECT_EQ("", ostrac::Utf8(Ref<String>()));
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", ostrac::Utf8(String::Create("\xC3\xA9t\xC3\xA9")));
}

TEST(ScriptString, ExplicitLengthsKeepEmbeddedZeros)
{
    const char bytes[] = {'a', '\0', 'b'};
    Ref<String> string = String::Create(bytes, sizeof(bytes));
    ASSERT_EQ(3, string->GetLength());
    EXPECT_EQ(u'\0', string->GetChars()[1]);
    EXPECT_EQ(std::string(bytes, sizeof(bytes)), Utf8Of(string.Get()));
    EXPECT_EQ(1, String::Create("a\0b")->GetLength());
}

TEST(ScriptString, ATextLongerThanAStringCanBeIsRefusedBeforeItIsRead)
{
    EXPECT_TRUE(String::FitsText(String::kMaxLength));
    LogCapture log;
    EXPECT_FALSE(String::FitsText(String::kMaxLength + 1));
    // The count alone decides: the two bytes behind it are never read.
    const char bytes[] = {'a', 'b'};
    EXPECT_EQ(nullptr, String::Create(bytes, String::kMaxLength + 1).Get());
    EXPECT_EQ(2u, log.Count("A script string was requested from a text too long for it"));
}

TEST(ScriptString, ConversionBuffersOfTheDocumentedSizeSuffice)
{
    // Worst cases: three bytes for each lone surrogate, one unit for each byte.
    const char16_t lone[] = {0xDBFF, 0xDBFF, 0xDBFF};
    uint8_t bytes[9];
    size_t byteCount = 0;
    EXPECT_TRUE(ConvertUTF16ToUTF8(lone, 3, bytes, sizeof(bytes), byteCount));
    EXPECT_EQ(9u, byteCount);
    const char invalid[] = {'\xFF', '\xFE', '\x80'};
    char16_t units[3];
    EXPECT_EQ(3u, ConvertUTF8ToUTF16Replacing(invalid, 3, units));
}
} // namespace
