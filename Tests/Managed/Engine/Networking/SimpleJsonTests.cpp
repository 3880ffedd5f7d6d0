// The JSON reader behind the match-making replies: the value kinds it
// builds, integers past Int64 kept whole as UInt64, numbers that fit no
// kind, texts that are no JSON, the nesting and size bounds, and duplicate
// keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Managed/Engine/BoxedValues.h"
#include "Managed/Engine/Networking/SimpleJson.h"
#include "Platform/ScriptRuntime/Collections.h"

namespace
{
using MoxelEngine::Holds;
using MoxelEngine::SimpleJson;
using MoxelEngine::Unboxed;
using ostrac::Ref;

// Passes JSON texts to SimpleJson::TryDeserializeObject and looks at the boxed value it hands
// back. Parsed expects success and returns the value for closer checks, while Fails expects
// refusal and a cleared output. Nested builds brackets for the depth bound. Values come back as
// plain objects, so the tests check the class or kind before casting or unboxing where it is in
// question.
Ref<ostrac::Object> Parsed(const std::string& text)
{
    Ref<ostrac::Object> value;
    EXPECT_TRUE(SimpleJson::TryDeserializeObject(text.data(), text.size(), value)) << text;
    return value;
}

bool Fails(const std::string& text)
{
    // Starts out filled so that the null check below proves the reader clears the output on
    // failure and does not just leave it alone.
    Ref<ostrac::Object> value = ostrac::String::Create("left over");
    const bool parsed = SimpleJson::TryDeserializeObject(text.data(), text.size(), value);
    EXPECT_EQ(nullptr, value.Get()) << text;
    return !parsed;
}

// Nested(3) gives "[[[]]]", a valid text whose depth is exactly the number passed.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
}  // namespace

TEST(SimpleJson, ObjectsBecomeHashtablesOfTheValueKindsInOrder)
{
    Ref<ostrac::Object> value =
        Parsed(R"( {"s":"caf\u00e9\n","i":-5,"u":7,"d":2.5,"e":1e2,"t":true,"f":false,"n":null,"a":[1,"x"]} tail)");
    ASSERT_NE(nullptr, value.Get());
    // Needed before the cast in the next line, which does not check the class.
    ASSERT_EQ(ostrac::ClassOf<ostrac::Hashtable>(), value->GetClass());
    const auto& entries = static_cast<ostrac::Hashtable*>(value.Get())->GetEntries();
    ASSERT_EQ(9u, entries.size());
    const char* keys[] = {"s", "i", "u", "d", "e", "t", "f", "n", "a"};
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(static_cast<ostrac::String*>(entries[i].first.Get())->Equals(keys[i])) << keys[i];
    EXPECT_TRUE(static_cast<ostrac::String*>(entries[0].second.Get())->Equals("caf\xC3\xA9\n"));
    EXPECT_EQ(-5, Unboxed<int64_t>(entries[1].second.Get()));
    // A small positive integer is Int64 too; UInt64 is used only for values that Int64 cannot
    // hold.
    EXPECT_TRUE(Holds<int64_t>(entries[2].second.Get()));
    EXPECT_EQ(2.5, Unboxed<double>(entries[3].second.Get()));
    // An exponent makes the number a double even where its value is whole.
    EXPECT_EQ(100.0, Unboxed<double>(entries[4].second.Get()));
    EXPECT_TRUE(Unboxed<bool>(entries[5].second.Get()));
    EXPECT_FALSE(Unboxed<bool>(entries[6].second.Get()));
    // The key of a JSON null stays in the table with a null value, so it still counts among the
    // nine entries.
    EXPECT_EQ(nullptr, entries[7].second.Get());
    ASSERT_EQ(ostrac::ClassOf<ostrac::ArrayList>(), entries[8].second->GetClass());
    EXPECT_EQ(2, static_cast<ostrac::ArrayList*>(entries[8].second.Get())->get_Count());
}

TEST(SimpleJson, IntegersPastInt64AreKeptWholeAsUInt64)
{
    const struct
    {
        const char* text;
        bool isSigned;
        // The expected value as an unsigned bit pattern, so that one column serves both kinds. The
        // lowest Int64 has the same bits as 9223372036854775808, and only isSigned tells the two
        // apart.
        uint64_t bits;
    } kCases[] = {
        {"9223372036854775807", true, 9223372036854775807ull},
        {"9223372036854775808", false, 9223372036854775808ull},
        {"18446744073709551615", false, 18446744073709551615ull},
        {"-9223372036854775808", true, 9223372036854775808ull},
    };
    for (const auto& c : kCases)
    {
        Ref<ostrac::Object> value = Parsed(c.text);
        ASSERT_NE(nullptr, value.Get()) << c.text;
        EXPECT_EQ(c.isSigned, Holds<int64_t>(value.Get())) << c.text;
        const uint64_t bits = c.isSigned ? static_cast<uint64_t>(Unboxed<int64_t>(value.Get())) : Unboxed<uint64_t>(value.Get());
        EXPECT_EQ(c.bits, bits) << c.text;
    }
}

TEST(SimpleJson, TextsThatAreNoJsonValueOrHoldNumbersThatFitNoKindFail)
{
    const char* kCases[] = {
        "", "   ", "<html>", "{\"a\":}", "{\"a\":1", "[1,]", "'x'", "18446744073709551616", "-9223372036854775809",
        "1e400", "{\"a\":1,\"a\":2}", "\"\\ud800\"",
    };
    for (const char* text : kCases)
        EXPECT_TRUE(Fails(text)) << text;
}

TEST(SimpleJson, NullTextSucceedsWithNull)
{
    Ref<ostrac::Object> value = ostrac::String::Create("left over");
    // A null script string counts as a success with a null value, so a caller cannot tell it from
    // the JSON text null by the result.
    EXPECT_TRUE(SimpleJson::TryDeserializeObject(nullptr, value));
    EXPECT_EQ(nullptr, value.Get());
}

TEST(SimpleJson, NestingAndLengthAreBounded)
{
    EXPECT_NE(nullptr, Parsed(Nested(SimpleJson::kMaxDepth)).Get());
    // One level past the bound already fails. The far deeper text after it must be refused in the
    // same way, without using up the stack.
    EXPECT_TRUE(Fails(Nested(SimpleJson::kMaxDepth + 1)));
    EXPECT_TRUE(Fails(Nested(100000)));

    // The two quotes count towards the limit, so this text is exactly kMaxTextBytes long and must
    // still parse.
    std::string longText = "\"" + std::string(SimpleJson::kMaxTextBytes - 2, 'x') + "\"";
    EXPECT_NE(nullptr, Parsed(longText).Get());
    // The extra character goes inside the quotes. The text remains valid JSON, and only the length
    // can be the reason for its refusal.
    longText.insert(1, "x");
    EXPECT_TRUE(Fails(longText));
}

TEST(SimpleJson, ScriptStringsAreReadAsTheirUtf8)
{
    Ref<ostrac::Object> value;
    ASSERT_TRUE(SimpleJson::TryDeserializeObject(ostrac::String::Create("[\"\xE2\x82\xAC\"]").Get(), value));
    ASSERT_NE(nullptr, value.Get());
    Ref<ostrac::Object> element = static_cast<ostrac::ArrayList*>(value.Get())->get_Item(0);
    // The character takes three bytes in UTF-8 and must survive the way from the script string
    // through the parser and back.
    EXPECT_TRUE(static_cast<ostrac::String*>(element.Get())->Equals("\xE2\x82\xAC"));
}
