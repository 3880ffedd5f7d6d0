// Atomic add and compare-and-swap, 32-bit and 128-bit, alone and contended.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Threading/AtomicOps.h"
#include "Runtime/Threading/AtomicOps128.h"

namespace
{
AtomicWord128 Pair(uint64_t high, uint64_t low) { return (AtomicWord128(high) << 64) | low; }

constexpr int kAtomicOpThreads = 4;

template <class Work>
void RunOnThreads(Work work)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < kAtomicOpThreads; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
}
}

TEST(AtomicOps, AddReturnsTheNewValue)
{
    int32_t value = 5;
    EXPECT_EQ(8, AtomicAdd(&value, 3));
    EXPECT_EQ(-2, AtomicAdd(&value, -10));
    EXPECT_EQ(-2, value);
}

TEST(AtomicOps, CompareExchangeStoresOnlyOnAMatch)
{
    const struct
    {
        int32_t initial, expected, newValue;
        bool stored;
        int32_t final;
    } cases[] = {
        {1, 1, 0, true, 0},
        {0, 1, 5, false, 0},
        {-7, -7, 7, true, 7},
    };
    for (const auto& c : cases)
    {
        int32_t value = c.initial;
        EXPECT_EQ(c.stored, AtomicCompareExchange(&value, c.newValue, c.expected)) << c.initial << " vs " << c.expected;
        EXPECT_EQ(c.final, value);
    }
}

TEST(AtomicOps, CompareExchange128NeedsBothHalvesToMatch)
{
    const struct
    {
        const char* what;
        AtomicWord128 expected;
        bool stored;
    } cases[] = {
        {"both match", Pair(7, 9), true},
        {"low differs", Pair(7, 8), false},
        {"high differs", Pair(6, 9), false},
    };
    for (const auto& c : cases)
    {
        alignas(16) volatile AtomicWord128 value = Pair(7, 9);
        AtomicWord128 expected = c.expected;
        EXPECT_EQ(c.stored, AtomicCompareExchange128(&value, Pair(1, 2), &expected)) << c.what;
        EXPECT_TRUE(value == (c.stored ? Pair(1, 2) : Pair(7, 9))) << c.what;
        EXPECT_TRUE(expected == Pair(7, 9)) << c.what; // a failure reports what was found
    }
}

TEST(AtomicOps, ContendedAddsAreNotLost)
{
    constexpr int kAdds = 100000;
    int32_t counter = 0;
    RunOnThreads([&] {
        for (int i = 0; i < kAdds; ++i)
            AtomicAdd(&counter, 1);
    });
    EXPECT_EQ(kAtomicOpThreads * kAdds, counter);
}

// Both halves move together: a torn update would leave them apart.
TEST(AtomicOps, Contended128BitUpdatesKeepTheHalvesTogether)
{
    constexpr int kUpdates = 50000;
    alignas(16) volatile AtomicWord128 value = Pair(0, 0);
    RunOnThreads([&] {
        for (int i = 0; i < kUpdates; ++i)
        {
            AtomicWord128 seen = 0;
            while (!AtomicCompareExchange128(&value, seen + Pair(1, 1), &seen))
            {
            }
        }
    });
    const AtomicWord128 final = value;
    EXPECT_EQ(uint64_t(kAtomicOpThreads * kUpdates), uint64_t(final >> 64));
    EXPECT_EQ(uint64_t(kAtomicOpThreads * kUpdates), uint64_t(final));
}
