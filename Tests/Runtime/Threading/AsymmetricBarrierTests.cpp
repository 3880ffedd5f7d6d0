// The split barrier: a thread that stores and then reads with the light half,
// against one that does the same with the heavy half, never both miss the
// other's store (the store-buffering pattern the processor reorders without
// a barrier).
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>

#include "Runtime/Threading/AsymmetricBarrier.h"
#include "Runtime/Threading/Thread.h"

namespace
{
// The reordering shows only when both sides are at their stores at once,
// which a round's start lines up only now and then: many rounds.
constexpr int kRounds = 5000;
// Bounds each wait for the other side; far above what a round takes.
constexpr long kMaxSpinsPerRound = 200000000;

// Each word on a cache line of its own, so that a store waits for its line
// in the store buffer while the load after it is answered from the cache.
struct alignas(64) SharedWord
{
    std::atomic<int> value{0};
};

struct StoreBuffering
{
    // Rounds each side has started; a side starts the next only when the
    // other has started this one, so both stores of a round race.
    SharedWord lightRound;
    SharedWord heavyRound;
    SharedWord lightFlag;
    SharedWord heavyFlag;
    int lightSaw[kRounds] = {};
    int heavySaw[kRounds] = {};
    std::atomic<bool> timedOut{false};
};

bool WaitForRound(const SharedWord& otherRound, int round, StoreBuffering& test)
{
    for (long spin = 0; otherRound.value.load(std::memory_order_acquire) < round; ++spin)
    {
        if (spin == kMaxSpinsPerRound || test.timedOut.load(std::memory_order_relaxed))
        {
            test.timedOut.store(true);
            return false;
        }
        // The other side may have lost its processor on a loaded machine.
        if (spin % 1024 == 1023)
            sched_yield();
    }
    return true;
}

void* RunHeavySide(void* data)
{
    StoreBuffering& test = *static_cast<StoreBuffering*>(data);
    for (int round = 1; round <= kRounds; ++round)
    {
        test.heavyRound.value.store(round, std::memory_order_release);
        if (!WaitForRound(test.lightRound, round, test))
            return nullptr;
        test.heavyFlag.value.store(round, std::memory_order_relaxed);
        AsymmetricHeavyBarrier();
        test.heavySaw[round - 1] = test.lightFlag.value.load(std::memory_order_relaxed);
    }
    return nullptr;
}
} // namespace

TEST(AsymmetricBarriers, TheTwoSidesNeverBothMissTheOthersStore)
{
    EnableAsymmetricBarrier();
    StoreBuffering test;
    Thread heavy;
    heavy.Run(RunHeavySide, &test);
    for (int round = 1; round <= kRounds; ++round)
    {
        test.lightRound.value.store(round, std::memory_order_release);
        if (!WaitForRound(test.heavyRound, round, test))
            break;
        test.lightFlag.value.store(round, std::memory_order_relaxed);
        AsymmetricLightBarrier();
        test.lightSaw[round - 1] = test.heavyFlag.value.load(std::memory_order_relaxed);
    }
    heavy.WaitForExit();
    ASSERT_FALSE(test.timedOut.load());
    for (int round = 1; round <= kRounds; ++round)
    {
        // Each side saw at least this round's store of the other, or the
        // other saw this side's.
        ASSERT_TRUE(test.lightSaw[round - 1] >= round || test.heavySaw[round - 1] >= round) << "round " << round;
    }
}
