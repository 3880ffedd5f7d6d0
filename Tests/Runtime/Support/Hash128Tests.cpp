// Tests of the Hash128 value: layout, halves, order and text form.
#include <gtest/gtest.h>

#include "Runtime/Support/Hash128.h"

// Fixes the hash as 16 plain bytes and checks the three views of them: two 64-bit halves, a sort
// order and a text. The text follows the bytes in memory, while the order compares the halves as
// numbers, so sorting hashes and sorting their texts can differ.
static_assert(sizeof(Hash128) == 16, "a Hash128 is serialized as its 16 bytes");

namespace
{
Hash128 CountingHashBytes()
{
    Hash128 hash;
    for (uint8_t i = 0; i < 16; ++i)
        hash.bytes[i] = i;
    return hash;
}
} // namespace

TEST(Hash128, StartsZeroAndPrintsAsZeros)
{
    const Hash128 hash;
    EXPECT_EQ(Hash128(0, 0), hash);
    EXPECT_EQ("00000000000000000000000000000000", Hash128ToString(hash));
}

TEST(Hash128, HalvesAreLittleEndianBytesInMemoryOrder)
{
    // The lowest byte of each half comes first in memory, so these numbers lay out as bytes 0 to
    // 15.
    const Hash128 hash(0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull);
    EXPECT_EQ(CountingHashBytes(), hash);
    EXPECT_EQ(0x0706050403020100ull, hash.FirstHalf());
    EXPECT_EQ(0x0f0e0d0c0b0a0908ull, hash.SecondHalf());
}

TEST(Hash128, TextIsEachByteInMemoryOrder)
{
    EXPECT_EQ("000102030405060708090a0b0c0d0e0f", Hash128ToString(CountingHashBytes()));
    // 0xab is the top byte of the second half and is therefore printed last.
    EXPECT_EQ("ffffffffffffffff00000000000000ab", Hash128ToString(Hash128(~0ull, 0xab00000000000000ull)));
}

TEST(Hash128, OrdersByFirstHalfThenSecondAsUnsignedNumbers)
{
    const struct
    {
        Hash128 smaller;
        Hash128 larger;
        const char* why;
    } cases[] = {
        // Byte 7 is the first half's most significant byte, so it outranks byte 0.
        {Hash128(0x00000000000000ffull, 0), Hash128(0x0100000000000000ull, 0), "byte 7 before byte 0"},
        {Hash128(1, ~0ull), Hash128(2, 0), "first half before second"},
        {Hash128(5, 1), Hash128(5, 2), "second half breaks a tie"},
        {Hash128(0x7fffffffffffffffull, 0), Hash128(0x8000000000000000ull, 0), "unsigned, not signed"},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(c.smaller < c.larger) << c.why;
        // Checking both directions catches a comparison that is true either way.
        EXPECT_FALSE(c.larger < c.smaller) << c.why;
        EXPECT_NE(c.smaller, c.larger) << c.why;
    }
    // Equal values must not be less than each other, as sorted containers require.
    EXPECT_FALSE(CountingHashBytes() < CountingHashBytes());
}
