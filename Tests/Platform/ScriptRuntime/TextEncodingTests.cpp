// The class library's fixed set of text encodings: names and aliases,
// bytes both ways for each, what cannot be held, and ranges refused; and
// the least generic dictionary: text keys, replacement in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/TextEncoding.h"

namespace
{
using ostrac::Encoding;
using ostrac::Ref;
using ostrac::String;

std::vector<uint8_t> BytesOf(const ostrac::Array<uint8_t>& array) { return {array.begin(), array.end()}; }
}  // namespace

TEST(TextEncoding, EachEncodingWritesAndReadsItsOwnBytes)
{
    // "aé€" in each encoding; '?' where the encoding cannot hold a character.
    struct Case
    {
        const char* name;
        const char* webName;
        std::vector<uint8_t> bytes;
        const char* readBack;
    };
    const Case cases[] = {
        {"UTF-8", "utf-8", {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, "a\xc3\xa9\xe2\x82\xac"},
        {"us-ascii", "us-ascii", {'a', '?', '?'}, "a??"},
        {"ISO-8859-1", "iso-8859-1", {'a', 0xE9, '?'}, "a\xc3\xa9?"},
        {"Windows-1252", "Windows-1252", {'a', 0xE9, 0x80}, "a\xc3\xa9\xe2\x82\xac"},
        {"utf-16", "utf-16", {'a', 0, 0xE9, 0, 0xAC, 0x20}, "a\xc3\xa9\xe2\x82\xac"},
        {"UTF-16BE", "utf-16BE", {0, 'a', 0, 0xE9, 0x20, 0xAC}, "a\xc3\xa9\xe2\x82\xac"},
    };
    const Ref<String> text = String::Create("a\xc3\xa9\xe2\x82\xac");
    for (const Case& c : cases)
    {
        Ref<Encoding> encoding = Encoding::GetEncoding(String::Create(c.name).Get());
        ASSERT_TRUE(encoding) << c.name;
        EXPECT_EQ(c.webName, Utf8(encoding->get_WebName())) << c.name;
        const ostrac::Array<uint8_t> bytes = encoding->GetBytes(text.Get());
        EXPECT_EQ(c.bytes, BytesOf(bytes)) << c.name;
        EXPECT_EQ(c.readBack, Utf8(encoding->GetString(bytes, 0, bytes.Length()))) << c.name;
    }
}

TEST(TextEncoding, OnlyTheFixedSetIsFound)
{
    for (const char* name : {"ebcdic", "utf-7", "", "../utf-8", "utf-8 ", "ISO-8859-1' "})
        EXPECT_FALSE(Encoding::GetEncoding(String::Create(name).Get())) << name;
    EXPECT_FALSE(Encoding::GetEncoding(nullptr));
}

TEST(TextEncoding, ReadingOutsideTheArrayIsRefused)
{
    const Ref<Encoding> utf8 = Encoding::UTF8();
    const ostrac::Array<uint8_t> bytes = utf8->GetBytes(String::Create("abc").Get());
    EXPECT_EQ("bc", Utf8(utf8->GetString(bytes, 1, 2)));
    for (const auto& [index, count] : {std::pair{-1, 1}, std::pair{0, 4}, std::pair{3, 1}, std::pair{1, -1}})
    {
        bool refused = false;
        try
        {
            utf8->GetString(bytes, index, count);
        }
        catch (...)
        {
            const Ref<ostrac::Exception> raised = ostrac::CatchScriptException();
            refused = raised->GetClass() == ostrac::ClassOf<ostrac::ArgumentOutOfRangeException>();
        }
        EXPECT_TRUE(refused) << index << ", " << count;
    }
    EXPECT_EQ("\xef\xbf\xbd", Utf8(Encoding::GetEncoding(String::Create("utf-16").Get())->GetString(bytes, 0, 1)))
        << "an odd last byte of UTF-16 reads as the replacement character";
}

TEST(StringDictionary, KeysMatchByTextAndReplaceInPlace)
{
    Ref<ostrac::StringDictionary> dictionary = ostrac::StringDictionary::Create();
    dictionary->set_Item(String::Create("A"), String::Create("1"));
    dictionary->set_Item(String::Create("B"), String::Create("2"));
    dictionary->set_Item(String::Create("A"), String::Create("3"));
    ASSERT_EQ(2, dictionary->get_Count());
    EXPECT_EQ("A", Utf8(dictionary->Entries()[0].first));
    EXPECT_EQ("3", Utf8(dictionary->Entries()[0].second));
    Ref<String> value;
    EXPECT_TRUE(dictionary->TryGetValue(String::Create("B"), value));
    EXPECT_EQ("2", Utf8(value));
    EXPECT_FALSE(dictionary->ContainsKey(String::Create("b")));
}
