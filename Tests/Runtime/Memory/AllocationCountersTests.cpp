// AllocationCounters: per-thread parts summed when read. Amounts added on one
// thread and taken away on another leave exact sums while both threads are
// alive and after they ended, up to the largest figures the sums hold; the
// peak never falls below what is live.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "Runtime/Memory/AllocationCounters.h"

namespace
{
struct Amounts
{
    int64_t used;
    int64_t overhead;
    int64_t blocks;
};

void ExpectTotals(const AllocationCounters& counters, const Amounts& expected, const char* when)
{
    const AllocationCounters::Totals totals = counters.Read();
    EXPECT_EQ(totals.usedBytes, expected.used) << when;
    EXPECT_EQ(totals.overheadBytes, expected.overhead) << when;
    EXPECT_EQ(totals.blockCount, expected.blocks) << when;
    EXPECT_GE(int64_t(counters.ReadPeak()), expected.used) << when;
}

// Runs the function on a thread of its own that ends before this returns.
template <class Function>
void OnOtherThread(Function function)
{
    std::thread thread(function);
    thread.join();
}
}

// Each amount goes in on one thread in steps and comes out on another, whose
// part goes as far below zero as the first one's is above it.
TEST(AllocationCounters, SumsStayExactWhenOneThreadTakesAwayWhatAnotherAdded)
{
    const Amounts cases[] = {
        {100, 0, 1},
        {int64_t(1) << 36, 48, 3},                         // 64 GiB in few blocks
        {(int64_t(1) << 36) + 12345, 0, (int64_t(1) << 24) + 7}, // and 16 million blocks
        {1, 32, (int64_t(1) << 25) - 1},                   // the most blocks the sums hold
        {(int64_t(1) << 37) - 1, 0, 1},                    // the most used bytes
    };
    constexpr int kSteps = 4;
    for (const Amounts& amounts : cases)
    {
        AllocationCounters counters;
        const Amounts step{amounts.used / kSteps, amounts.overhead / kSteps, amounts.blocks / kSteps};
        const Amounts last{amounts.used - step.used * (kSteps - 1), amounts.overhead - step.overhead * (kSteps - 1),
                           amounts.blocks - step.blocks * (kSteps - 1)};
        OnOtherThread([&] {
            for (int index = 0; index < kSteps - 1; ++index)
                counters.Add(step.used, step.overhead, step.blocks);
            counters.Add(last.used, last.overhead, last.blocks);
            ExpectTotals(counters, amounts, "read on the adding thread");
        });
        ExpectTotals(counters, amounts, "after the adding thread ended");

        // A thread that is still alive when read: its part is negative.
        std::thread remover([&] {
            counters.Remove(amounts.used, amounts.overhead, amounts.blocks);
            ExpectTotals(counters, {0, 0, 0}, "read on the removing thread");
        });
        remover.join();
        ExpectTotals(counters, {0, 0, 0}, "after both ended");
        EXPECT_EQ(int64_t(counters.ReadPeak()), amounts.used);
    }
}

// Growth past the report threshold raises the peak without a read, so a
// peak reached and left between two reads still shows.
TEST(AllocationCounters, GrowthPastTheThresholdRaisesThePeakBeforeAnyRead)
{
    AllocationCounters counters;
    constexpr int64_t kTop = 4 * AllocationCounters::kPeakReportBytes;
    OnOtherThread([&] {
        for (int64_t used = 0; used < kTop; used += 1024)
            counters.Add(1024, 0, 1);
        counters.Remove(kTop, 0, kTop / 1024);
    });
    EXPECT_EQ(counters.Read().usedBytes, 0);
    EXPECT_GE(int64_t(counters.ReadPeak()), kTop - AllocationCounters::kPeakReportBytes);
    EXPECT_LE(int64_t(counters.ReadPeak()), kTop);
}
