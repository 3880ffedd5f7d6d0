// The bit set under the outline masks: word layout, zeroed storage, no
// storage for no bits, copies and the search for the next set bit.
#include <gtest/gtest.h>

#include "Runtime/Support/DynamicBitset.h"

namespace
{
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
    EXPECT_EQ(70u, set.FindFirstSetFrom(0));
    set.Set(5);
    set.Set(64);
    EXPECT_EQ(5u, set.FindFirstSetFrom(0));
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
    copy.Reset(39);
    EXPECT_TRUE(set.Test(39));
    DynamicBitset moved = std::move(set);
    EXPECT_TRUE(moved.Test(39));
    moved.Free();
    EXPECT_EQ(0u, moved.GetBitCount());
    EXPECT_EQ(nullptr, moved.GetWords());
}
}  // namespace
