// A thread's work deque: the owner takes back its newest entry, thieves the
// oldest, a full ring refuses, look-before-taking answers only what it
// accepts, and under contention every entry is taken exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "Runtime/Threading/JobWorkDeque.h"
#include "Runtime/Threading/Thread.h"
#include "Tests/Runtime/Threading/TestDeadline.h"

namespace
{
// Entries are never 0; these are 1-based.
uintptr_t EntryOf(int i) { return static_cast<uintptr_t>(i) + 1; }
} // namespace

TEST(JobWorkDeques, OwnerTakesNewestThievesTakeOldest)
{
    JobWorkDeque deque;
    EXPECT_EQ(0u, deque.Pop());
    EXPECT_EQ(0u, deque.Steal());
    EXPECT_TRUE(deque.LooksEmpty());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(deque.Push(EntryOf(i)));
    EXPECT_FALSE(deque.LooksEmpty());
    EXPECT_EQ(EntryOf(3), deque.Pop());
    EXPECT_EQ(EntryOf(0), deque.Steal());
    EXPECT_EQ(EntryOf(2), deque.Pop());
    // The last entry, taken by the owner, then by nobody.
    EXPECT_EQ(EntryOf(1), deque.Pop());
    EXPECT_EQ(0u, deque.Pop());
    EXPECT_EQ(0u, deque.Steal());
    EXPECT_TRUE(deque.LooksEmpty());
}

TEST(JobWorkDeques, AFullRingRefusesUntilRoomIsMade)
{
    JobWorkDeque deque;
    // Around the ring more than once, so indices wrap.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < JobWorkDeque::kCapacity; ++i)
            ASSERT_TRUE(deque.Push(EntryOf(i))) << "round " << round << ", entry " << i;
        EXPECT_FALSE(deque.Push(EntryOf(1000)));
        ASSERT_EQ(EntryOf(0), deque.Steal());
        EXPECT_TRUE(deque.Push(EntryOf(7000)));
        EXPECT_EQ(EntryOf(7000), deque.Pop());
        for (int i = 1; i < JobWorkDeque::kCapacity; ++i)
            ASSERT_EQ(EntryOf(i), deque.Steal()) << "round " << round;
        EXPECT_EQ(0u, deque.Steal());
    }
}

TEST(JobWorkDeques, LookingFirstTakesOnlyWhatIsAccepted)
{
    JobWorkDeque deque;
    ASSERT_TRUE(deque.Push(EntryOf(1)));
    ASSERT_TRUE(deque.Push(EntryOf(2)));
    const auto only = [](uintptr_t wanted) { return [wanted](uintptr_t entry) { return entry == wanted; }; };
    // The owner looks at the newest, a thief at the oldest; neither takes
    // what it did not accept.
    EXPECT_EQ(0u, deque.PopIf(only(EntryOf(1))));
    EXPECT_EQ(0u, deque.StealIf(only(EntryOf(2))));
    EXPECT_EQ(EntryOf(2), deque.PopIf(only(EntryOf(2))));
    EXPECT_EQ(EntryOf(1), deque.StealIf(only(EntryOf(1))));
    EXPECT_EQ(0u, deque.PopIf(only(EntryOf(1))));
    EXPECT_EQ(0u, deque.StealIf(only(EntryOf(1))));
}

namespace
{
constexpr int kThieves = 3;
constexpr int kEntries = 100000;

struct Contest
{
    JobWorkDeque deque;
    std::atomic<int> taken[kEntries];
    std::atomic<int> takenTotal{0};
    std::atomic<bool> ownerDone{false};

    void Take(uintptr_t entry)
    {
        taken[entry - 1].fetch_add(1);
        takenTotal.fetch_add(1);
    }
};

void* Thieve(void* data)
{
    Contest& contest = *static_cast<Contest*>(data);
    const TestDeadline deadline(kBoundedRun);
    while ((!contest.ownerDone.load() || !contest.deque.LooksEmpty()) && !deadline.Passed())
    {
        if (const uintptr_t entry = contest.deque.Steal())
            contest.Take(entry);
    }
    return nullptr;
}
} // namespace

TEST(JobWorkDeques, UnderContentionEveryEntryIsTakenOnce)
{
    const std::unique_ptr<Contest> owned = std::make_unique<Contest>();
    Contest& contest = *owned;
    Thread thieves[kThieves];
    for (Thread& thief : thieves)
        thief.Run(Thieve, &contest);
    // The owner pushes short bursts and takes back what the thieves leave,
    // so the last entry is raced for by the owner and the thieves again and
    // again.
    int next = 0;
    while (next < kEntries)
    {
        const int burst = 1 + next % 4;
        for (int i = 0; i < burst && next < kEntries; ++i)
        {
            if (contest.deque.Push(EntryOf(next)))
                ++next;
        }
        while (const uintptr_t entry = contest.deque.Pop())
            contest.Take(entry);
    }
    contest.ownerDone.store(true);
    while (const uintptr_t entry = contest.deque.Pop())
        contest.Take(entry);
    for (Thread& thief : thieves)
        thief.WaitForExit();

    EXPECT_EQ(kEntries, contest.takenTotal.load());
    for (int i = 0; i < kEntries; ++i)
        ASSERT_EQ(1, contest.taken[i].load()) << "entry " << i;
}
