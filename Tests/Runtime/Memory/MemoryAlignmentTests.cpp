// The power-of-two pair at the ends of each integer type: negatives and zero
// are no power, and the next power stops at the largest one the type holds
// instead of overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
template <class T>
struct PowerCase
{
    T value;
    T next;
    bool isPower;
};

template <class T, size_t N>
void ExpectPowers(const PowerCase<T> (&cases)[N])
{
    for (const PowerCase<T>& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value);
        EXPECT_EQ(c.next, NextPowerOfTwo(c.value));
        EXPECT_EQ(c.isPower, IsPowerOfTwo(c.value));
    }
}

TEST(PowerOfTwo, SignedValuesBelowOneAreNoPowerAndRoundUpToOne)
{
    const PowerCase<int> ints[] = {
        {INT_MIN, 1, false}, {-4, 1, false}, {0, 1, false}, {1, 1, true}, {3, 4, false}, {64, 64, true},
    };
    ExpectPowers(ints);
    // As an unsigned 64-bit value this one would have its single bit set.
    const PowerCase<int64_t> wide[] = {{INT64_MIN, 1, false}, {-1, 1, false}};
    ExpectPowers(wide);
}

TEST(PowerOfTwo, TheNextPowerStopsAtTheLargestTheTypeHolds)
{
    const PowerCase<int> ints[] = {
        {1 << 30, 1 << 30, true},
        {(1 << 30) + 1, 1 << 30, false},
        {INT_MAX, 1 << 30, false},
    };
    ExpectPowers(ints);
    const PowerCase<uint32_t> words[] = {
        {0, 1, false},
        {(1u << 31) + 1, 1u << 31, false},
        {UINT32_MAX, 1u << 31, false},
    };
    ExpectPowers(words);
    const size_t top = size_t(1) << 63;
    const PowerCase<size_t> sizes[] = {
        {0, 1, false},          {(size_t(1) << 31) + 1, size_t(1) << 32, false},
        {top, top, true},       {top + 1, top, false},
        {SIZE_MAX, top, false},
    };
    ExpectPowers(sizes);
}
}  // namespace
