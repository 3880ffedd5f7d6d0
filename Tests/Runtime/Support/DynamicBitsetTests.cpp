// The bit set under the outline masks: word layout, zeroed storage, no
// storage for no bits, copies, the search for the next set bit, and ranges
// copied out, ORed back and flipped at any bit offset.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Runtime/Support/DynamicBitset.h"

namespace
{
// Checks the bit set from the bottom up: first the raw 32-bit words, then single bits, the search
// and copying, and last the range operations. The range tests use the single-bit calls as their
// reference, so a fault in Set, Flip or Test would upset them as well. Ranges are tried around
// word edges, where a shift by 0 or a carry into the next word matters.
TEST(DynamicBitset, WordsAreZeroedAndSizedForTheBits)
{
    struct Case
    {
        size_t bits;
        size_t words;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {32, 1}, {33, 2}, {100, 4}};
    for (const Case& test : cases)
    {
        DynamicBitset set(test.bits, kMemDefault);
        EXPECT_EQ(test.words, set.GetWordCount()) << test.bits;
        // Only a set of no bits has a null word pointer.
        EXPECT_EQ(test.bits == 0, set.GetWords() == nullptr) << test.bits;
        for (size_t i = 0; i < set.GetWordCount(); ++i)
            EXPECT_EQ(0u, set.GetWords()[i]);
    }
}

TEST(DynamicBitset, BitILivesInWordIOver32)
{
    DynamicBitset set(70, kMemDefault);
    set.Set(0);
    set.Set(33);
    set.Flip(69);
    EXPECT_EQ(1u, set.GetWords()[0]);
    EXPECT_EQ(2u, set.GetWords()[1]);
    // Bit 69 is 2 * 32 + 5, so it is bit 5 of word 2.
    EXPECT_EQ(1u << 5, set.GetWords()[2]);
    set.Reset(33);
    set.Flip(0);
    EXPECT_FALSE(set.Test(0));
    EXPECT_FALSE(set.Test(33));
    EXPECT_TRUE(set.Test(69));
}

TEST(DynamicBitset, FindsTheNextSetBitWithinTheCount)
{
    DynamicBitset set(70, kMemDefault);
    // "Not found" is the bit count itself, here 70, and a start past the end gives the same
    // answer.
    EXPECT_EQ(70u, set.FindFirstSetFrom(0));
    set.Set(5);
    set.Set(64);
    EXPECT_EQ(5u, set.FindFirstSetFrom(0));
    // The search includes its starting bit.
    EXPECT_EQ(5u, set.FindFirstSetFrom(5));
    EXPECT_EQ(64u, set.FindFirstSetFrom(6));
    EXPECT_EQ(70u, set.FindFirstSetFrom(65));
    EXPECT_EQ(70u, set.FindFirstSetFrom(500));
}

TEST(DynamicBitset, CopiesAreIndependentAndFreeEmpties)
{
    DynamicBitset set(40, kMemDefault);
    set.Set(39);
    DynamicBitset copy = set;
    // Clearing the bit in the copy must not reach the source's words.
    copy.Reset(39);
    EXPECT_TRUE(set.Test(39));
    DynamicBitset moved = std::move(set);
    EXPECT_TRUE(moved.Test(39));
    moved.Free();
    EXPECT_EQ(0u, moved.GetBitCount());
    EXPECT_EQ(nullptr, moved.GetWords());
}
// Every offset and length across word edges against the bits one by one:
// copies start at bit 0 of their first word with nothing past the count,
// and an OR changes only the range's bits.
TEST(DynamicBitset, RangesCopyAndOrAtAnyOffsetAndLeaveTheOtherBitsAlone)
{
    // A fixed seed gives the same bits on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const size_t kBits = 160;
    DynamicBitset set(kBits, kMemDefault);
    for (size_t i = 0; i < kBits; ++i)
        if (random() % 3 == 0)
            set.Set(i);
    for (size_t from : {0u, 1u, 31u, 32u, 33u, 63u, 95u})
        for (size_t count : {0u, 1u, 31u, 32u, 33u, 64u, 65u})
        {
            if (from + count > kBits)
                continue;
            // The words start as all ones, so a bit past the count that the copy fails to clear is
            // seen. The extra word gives a count of 0 a real destination.
            std::vector<uint32_t> words((count + 31) / 32 + 1, 0xFFFFFFFFu);
            set.CopyRangeTo(from, count, words.data());
            for (size_t i = 0; i < ((count + 31) / 32) * 32; ++i)
            {
                const bool copied = (words[i / 32] >> (i % 32)) & 1u;
                // The count is tested first, which keeps Test inside the set: from 95 with a count
                // of 65, the padding bits would run past bit 159.
                EXPECT_EQ(i < count && set.Test(from + i), copied) << from << "+" << i << " of " << count;
            }

            DynamicBitset target(kBits, kMemDefault);
            // For a count of 1 the source still holds 32 set bits, of which just one may arrive.
            std::vector<uint32_t> ones((count + 31) / 32, 0xFFFFFFFFu);
            target.OrRange(from, count, ones.data());
            for (size_t i = 0; i < kBits; ++i)
                EXPECT_EQ(i >= from && i < from + count, target.Test(i)) << from << "," << count << " bit " << i;
        }
}
TEST(DynamicBitset, FlippingARangeFlipsJustItsBitsAcrossWordEdges)
{
    std::mt19937 random(21);
    const size_t kBits = 130;
    for (size_t from : {0u, 1u, 30u, 31u, 32u, 33u, 64u, 97u})
        for (size_t count : {0u, 1u, 2u, 31u, 32u, 33u, 64u, 65u})
        {
            // Drops the ranges from 97 with 64 or 65 bits; 97 + 33 ends exactly at 130 and stays.
            if (from + count > kBits)
                continue;
            DynamicBitset flipped(kBits, kMemDefault);
            for (size_t i = 0; i < kBits; ++i)
                if (random() % 2 == 0)
                    flipped.Set(i);
            // The reference result is made on a copy, one Flip per bit.
            DynamicBitset expected = flipped;
            for (size_t i = from; i < from + count; ++i)
                expected.Flip(i);
            flipped.FlipRange(from, count);
            for (size_t i = 0; i < kBits; ++i)
                ASSERT_EQ(expected.Test(i), flipped.Test(i)) << from << "+" << count << " bit " << i;
        }
}
}  // namespace
