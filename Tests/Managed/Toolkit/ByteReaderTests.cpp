// The line reader over outside bytes: lines split at either line break with
// empty lines and control bytes skipped, the last line without a break,
// invalid UTF-8, byte ranges clipped to the buffer, and the dictionary's
// key = value rules.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Managed/Toolkit/Widgets/ByteReader.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"

using ostrac::Array;
using ostrac::Ref;
using ostrac::String;
using toolkit::ByteReader;

namespace
{
// The length comes from the string's size, not from a terminator, so NUL bytes inside the text
// reach the reader like any others.
Array<uint8_t> Bytes(const std::string& text)
{
    Array<uint8_t> bytes = Array<uint8_t>::Create(static_cast<int32_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        bytes[static_cast<int32_t>(i)] = static_cast<uint8_t>(text[i]);
    return bytes;
}

// Reads until ReadLine gives a null reference. Empty lines are skipped rather than returned, so
// null can only mean the end, and canRead must then be false for each input.
std::vector<std::string> Lines(const std::string& text)
{
    Ref<ByteReader> reader = ostrac::New<ByteReader>(Bytes(text));
    std::vector<std::string> lines;
    for (Ref<String> line = reader->ReadLine(); line; line = reader->ReadLine())
        lines.push_back(ostrac::Utf8(line));
    EXPECT_FALSE(reader->canRead());
    return lines;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The pairs keep the order of Entries(), and the comparison with the expected vector is sensitive
// to it: after "a = 1", "b = 2", "a = 9" the replaced key a still comes first.
Pairs Dictionary(const std::string& text)
{
    Ref<ByteReader> reader = ostrac::New<ByteReader>(Bytes(text));
    Pairs pairs;
    const Ref<ostrac::StringDictionary> dictionary = reader->ReadDictionary();
    for (const auto& [key, value] : dictionary->Entries())
        pairs.emplace_back(ostrac::Utf8(key), ostrac::Utf8(value));
    return pairs;
}

TEST(ByteReader, ReadsLinesBetweenEitherBreak)
{
    // The literals with \xFF and \xBD are split before the b, which would otherwise be read as
    // another hex digit of the escape. The cut-off sequence E0 B8 at the end gives one U+FFFD, not
    // one for each byte.
    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } kCases[] = {
        {"line feeds", "one\ntwo\n", {"one", "two"}},
        {"carriage return pairs", "one\r\ntwo\r\n", {"one", "two"}},
        {"empty lines and tabs skipped", "\n\n\tone\r\n\r\n\ntwo", {"one", "two"}},
        {"the last line without a break", "one\ntwo", {"one", "two"}},
        {"spaces kept", "  a b \n", {"  a b "}},
        {"nothing but breaks", "\r\n\n\r", {}},
        {"empty", "", {}},
        {"UTF-8 decoded", "\xE0\xB8\xA0\xE0\xB8\xB2\n", {"\xE0\xB8\xA0\xE0\xB8\xB2"}},
        {"invalid UTF-8 as U+FFFD",
         "a\xFF"
         "b\n\xE0\xB8",
         {"a\xEF\xBF\xBD"
          "b",
          "\xEF\xBF\xBD"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.lines, Lines(c.bytes)) << c.what;
}

TEST(ByteReader, AReaderWithoutBytesReadsNothing)
{
    Ref<ByteReader> reader = ostrac::New<ByteReader>(Array<uint8_t>());
    EXPECT_FALSE(reader->canRead());
    EXPECT_FALSE(reader->ReadLine());
    EXPECT_EQ(0, reader->ReadDictionary()->get_Count());
    // The cast picks the constructor that takes a text asset; a bare nullptr names no type.
    Ref<ByteReader> fromNoAsset = ostrac::New<ByteReader>(static_cast<MoxelEngine::TextAsset*>(nullptr));
    EXPECT_FALSE(fromNoAsset->canRead());
}

TEST(ByteReader, ARangeIsClippedToTheBuffer)
{
    const Array<uint8_t> bytes = Bytes("abcdef");
    const struct
    {
        // A negative start moves to 0 while the count stays whole: {-3, 2} gives "ab", not the
        // empty overlap of -3 to -1 with the buffer. A count past the end is cut, so {4, 10} gives
        // "ef".
        int32_t start, count;
        const char* text;
    } kCases[] = {{1, 3, "bcd"}, {4, 10, "ef"}, {-3, 2, "ab"}, {9, 2, ""}, {2, -1, ""}, {0, INT32_MAX, "abcdef"}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.text, ostrac::Utf8(ByteReader::ReadLine(bytes, c.start, c.count))) << c.start << " " << c.count;
    EXPECT_FALSE(ByteReader::ReadLine(Array<uint8_t>(), 0, 1));
}

TEST(ByteReader, ArbitraryBytesGiveLinesWithoutBreaksUntilTheEnd)
{
    // Random buffers, with line breaks, control bytes, NULs and broken UTF-8
    // made likely; the same seed every run.
    std::mt19937 random(126);
    const uint8_t kLikely[] = {'\n', '\r', 0, '\t', '=', ' ', 0xE0, 0xB8, 0xFF, 0xC0, 'a'};
    for (int round = 0; round < 200; ++round)
    {
        std::string bytes(random() % 64, '\0');
        // About half of the bytes come from kLikely, the rest from the full range. Plain
        // remainders of mt19937, whose sequence the standard fixes, keep the buffers the same with
        // every library.
        for (char& byte : bytes)
            byte = static_cast<char>(random() % 2 ? kLikely[random() % std::size(kLikely)] : random() % 256);
        Ref<ByteReader> reader = ostrac::New<ByteReader>(Bytes(bytes));
        size_t lines = 0;
        for (Ref<String> line = reader->ReadLine(); line; line = reader->ReadLine())
        {
            // Each line uses up at least one byte, so a reader that stopped advancing fails here
            // instead of looping forever.
            ASSERT_LE(++lines, bytes.size());
            ASSERT_GT(line->GetLength(), 0);
            // Only the first character must not be a control character; further on, the loop below
            // rules out just the line breaks. The length check above makes index 0 valid.
            EXPECT_GE(line->GetChars()[0], u' ');
            for (int32_t i = 0; i < line->GetLength(); ++i)
                EXPECT_TRUE(line->GetChars()[i] != u'\n' && line->GetChars()[i] != u'\r');
        }
        EXPECT_FALSE(reader->canRead());
        // The first reader is at its end by now, so the dictionary needs a new one over the same
        // bytes.
        const Ref<ostrac::StringDictionary> dictionary = ostrac::New<ByteReader>(Bytes(bytes))->ReadDictionary();
        for (const auto& [key, value] : dictionary->Entries())
        {
            ASSERT_TRUE(key && value);
            EXPECT_TRUE(key->GetLength() == 0 || key->GetChars()[0] != u' ');
            EXPECT_TRUE(value->GetLength() == 0 || value->GetChars()[value->GetLength() - 1] != u' ');
        }
    }
}

TEST(ByteReader, DictionaryLinesFollowTheKeyValueRules)
{
    // The first separator splits the line, so "b=2=3" gives b and "2=3". Whether a side is empty
    // is decided before its spaces are trimmed: "=d" and "c=" are ignored, but " = 5" and "k= "
    // are kept with an empty key or value.
    const struct
    {
        const char* what;
        std::string bytes;
        Pairs pairs;
    } kCases[] = {
        {"pairs and ignored lines, CR LF", "a = 1\r\n\r\n b=2=3 \r\nc=\r\n=d\r\nx\r\n", {{"a", "1"}, {"b", "2=3"}}},
        {"the same with line feeds", "a = 1\n\n b=2=3 \nc=\n=d\nx\n", {{"a", "1"}, {"b", "2=3"}}},
        {"a later duplicate replaces the value", "a = 1\nb = 2\na = 9\n", {{"a", "9"}, {"b", "2"}}},
        {"spaces before the separator are the empty key", " = 5\n", {{"", "5"}}},
        {"spaces after it the empty value", "k= \n", {{"k", ""}}},
        {"an escaped line break stays two characters", "t = one\\ntwo", {{"t", "one\\ntwo"}}},
        {"a last line without a break", "a = 1\nz = last", {{"a", "1"}, {"z", "last"}}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.pairs, Dictionary(c.bytes)) << c.what;
}
}  // namespace
