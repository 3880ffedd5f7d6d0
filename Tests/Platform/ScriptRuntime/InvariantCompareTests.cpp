// The invariant-culture ordering of script strings: case ignored first,
// symbols before digits before letters, digits compared as characters, and
// prefixes that count case.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/InvariantCompare.h"

using ostrac::String;

namespace
{
// Reduces a comparison result to -1, 0 or 1, so the tests rely on its sign and not its size: 5
// gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int Sign(int32_t value) { return (value > 0) - (value < 0); }

TEST(InvariantCompare, OrdersAsSortedSpriteNamesExpect)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    // "a10" sorts before "a2" because '1' is below '2' at the second character. "ABC" sorts before
    // "abd" because the third letter decides before case is looked at. Case only breaks a tie,
    // with lower case first.
    const Case kCases[] = {
        {"a1", "a2", -1},       {"a10", "a2", -1},     {"a1", "a10", -1},     {"Apple", "banana", -1},
        {"apple", "Apple", -1}, {"Apple", "apple", 1}, {"apple", "apple", 0}, {"9", "a", -1},
        {"-", "0", -1},         {"ab", "abc", -1},     {"ABC", "abd", -1},    {"z", "\xC3\xA9", -1},
    };
    for (const Case& c : kCases)
    {
        const auto a = String::Create(c.a);
        const auto b = String::Create(c.b);
        EXPECT_EQ(c.expected, Sign(ostrac::CompareInvariant(a.Get(), b.Get()))) << c.a << " vs " << c.b;
        // Swapping the operands must flip the sign, which sorting relies on; equal strings stay at
        // 0.
        EXPECT_EQ(-c.expected, Sign(ostrac::CompareInvariant(b.Get(), a.Get()))) << c.b << " vs " << c.a;
    }
    const auto any = String::Create("x");
    // Null equals null and sorts before a string.
    EXPECT_EQ(0, ostrac::CompareInvariant(nullptr, nullptr));
    EXPECT_LT(ostrac::CompareInvariant(nullptr, any.Get()), 0);
    EXPECT_GT(ostrac::CompareInvariant(any.Get(), nullptr), 0);
}

TEST(InvariantCompare, PrefixesCountCase)
{
    const auto text = String::Create("coin01");
    EXPECT_TRUE(ostrac::StartsWithInvariant(text.Get(), String::Create("coin").Get()));
    EXPECT_TRUE(ostrac::StartsWithInvariant(text.Get(), String::Create("").Get()));
    EXPECT_FALSE(ostrac::StartsWithInvariant(text.Get(), String::Create("Coin").Get()));
    // A prefix longer than the text cannot match: seven characters against six.
    EXPECT_FALSE(ostrac::StartsWithInvariant(text.Get(), String::Create("coin012").Get()));
    EXPECT_FALSE(ostrac::StartsWithInvariant(text.Get(), nullptr));
    EXPECT_FALSE(ostrac::StartsWithInvariant(nullptr, text.Get()));
}
}  // namespace
