// Semaphore: a signal given before the wait is kept, and each signal releases
// one wait. Every wait is bounded, so a lost signal fails rather than hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Platform/Host/Semaphore.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
// Waits `count` times; when the waits do not end in time, signals enough to
// end them so the waiting thread can be joined.
bool WaitsEndWithin(Semaphore& semaphore, int count, std::chrono::milliseconds bound)
{
    return FinishesWithin(
        bound,
        [&] {
            for (int i = 0; i < count; ++i)
                semaphore.WaitForSignal();
        },
        [&] {
            for (int i = 0; i < count; ++i)
                semaphore.Signal();
        });
}
}  // namespace

TEST(Semaphore, SignalBeforeWaitReturnsAtOnce)
{
    Semaphore semaphore;
    semaphore.Signal();
    EXPECT_TRUE(WaitsEndWithin(semaphore, 1, kBoundedWait));
}

TEST(Semaphore, WaitWithoutASignalBlocks)
{
    Semaphore semaphore;
    EXPECT_FALSE(WaitsEndWithin(semaphore, 1, kStaysBlocked));
    // A signal used up by a wait is gone.
    semaphore.Signal();
    EXPECT_TRUE(WaitsEndWithin(semaphore, 1, kBoundedWait));
    EXPECT_FALSE(WaitsEndWithin(semaphore, 1, kStaysBlocked));
}

TEST(Semaphore, EachSignalReleasesOneWait)
{
    Semaphore semaphore;
    std::atomic<int> released{0};
    const auto twoWaits = [&] {
        for (int i = 0; i < 2; ++i)
        {
            semaphore.WaitForSignal();
            ++released;
        }
    };
    semaphore.Signal();
    // Two more signals end the second wait and leave one signal over.
    EXPECT_FALSE(FinishesWithin(kStaysBlocked, twoWaits, [&] {
        semaphore.Signal();
        semaphore.Signal();
    })) << "one signal ended two waits";
    EXPECT_EQ(2, released.load());
    EXPECT_TRUE(WaitsEndWithin(semaphore, 1, kBoundedWait));
}

TEST(Semaphore, SignalsFromAnotherThreadAreCountedUntilWaitedFor)
{
    Semaphore semaphore;
    std::thread signaller([&] {
        for (int i = 0; i < 3; ++i)
            semaphore.Signal();
    });
    signaller.join();
    EXPECT_TRUE(WaitsEndWithin(semaphore, 3, kBoundedWait));
    EXPECT_FALSE(WaitsEndWithin(semaphore, 1, kStaysBlocked));
}

TEST(Semaphore, ResetDropsPendingSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Reset();
    EXPECT_FALSE(WaitsEndWithin(semaphore, 1, kStaysBlocked));
    semaphore.Signal();
    EXPECT_TRUE(WaitsEndWithin(semaphore, 1, kBoundedWait)) << "signals after a reset count again";
}

// A thread waiting through a reset still waits on the same live semaphore,
// and the next signal releases it.
TEST(Semaphore, AWaiterSurvivesAResetAndIsReleasedByTheNextSignal)
{
    Semaphore semaphore;
    std::atomic<bool> released{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        released = true;
    });
    std::this_thread::sleep_for(kStaysBlocked);
    semaphore.Reset();
    EXPECT_FALSE(released.load());
    semaphore.Signal();
    const bool finished = FinishesWithin(
        kBoundedWait, [&] { waiter.join(); }, [&] { semaphore.Signal(); });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(released.load());
}

TEST(Semaphore, ADestroyedSemaphoreIgnoresSignalsAndWaitsUntilCreatedAgain)
{
    Semaphore semaphore;
    semaphore.Destroy();
    semaphore.Signal();
    EXPECT_TRUE(WaitsEndWithin(semaphore, 1, kBoundedWait)) << "a wait on nothing returns";
    semaphore.Create();
    EXPECT_FALSE(WaitsEndWithin(semaphore, 1, kStaysBlocked)) << "created again at 0";
}
