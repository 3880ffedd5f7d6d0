// TLSAllocator: per-thread forwarding to the calling thread's stack, threads
// without a stack, the single-instance rule and the summed statistics.
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"

namespace
{
// Exercises the allocator behind kMemTempAllocId, whose answers depend on the calling thread. A
// new thread has no stack until InitializeThreadMemory gives it one, and CleanupThreadMemory takes
// it away again on that same thread. RunOnThread joins before it returns, so bodies may capture
// locals by reference and later checks see the finished work.
BaseAllocator& TempAllocator() { return *GetMemoryHub().GetAllocatorForLabel(kMemTempAllocId); }

template <class Body>
void RunOnThread(Body body)
{
    std::thread thread(body);
    thread.join();
}
}

TEST(TLSAllocator, ThreadWithoutStackGetsNothing)
{
    RunOnThread([] {
        BaseAllocator& temp = TempAllocator();
        int local = 0;
        EXPECT_FALSE(temp.IsActive());
        // Without a stack there is no fallback to another allocator: the request fails with null.
        EXPECT_EQ(temp.Allocate(16, 16), nullptr);
        EXPECT_EQ(temp.Reallocate(nullptr, 16, 16), nullptr);
        EXPECT_FALSE(temp.Contains(&local));
        EXPECT_FALSE(temp.TryDeallocate(&local));
        EXPECT_EQ(temp.GetPtrSize(&local), 0u);
    });
}

TEST(TLSAllocator, EachThreadUsesItsOwnStack)
{
    BaseAllocator& temp = TempAllocator();
    void* mainBlock = temp.Allocate(64, 16);
    ASSERT_NE(mainBlock, nullptr);
    RunOnThread([&] {
        InitializeThreadMemory();
        EXPECT_TRUE(temp.IsActive());
        // Ownership is asked of the calling thread's stack alone, so a live block of the main
        // thread is not recognised here.
        EXPECT_FALSE(temp.Contains(mainBlock)) << "another thread's stack";
        void* block = temp.Allocate(64, 16);
        EXPECT_TRUE(temp.Contains(block));
        EXPECT_EQ(temp.GetPtrSize(block), 64u);
        temp.Deallocate(block);
        CleanupThreadMemory();
        EXPECT_FALSE(temp.IsActive());
    });
    EXPECT_TRUE(temp.Contains(mainBlock));
    temp.Deallocate(mainBlock);
}

TEST(TLSAllocator, StatisticsSumEveryRegisteredStack)
{
    BaseAllocator& temp = TempAllocator();
    const size_t reservedBefore = temp.GetReservedBytes();
    RunOnThread([&] {
        InitializeThreadMemory();
        EXPECT_EQ(temp.GetReservedBytes(), reservedBefore + MemoryHub::kThreadStackSize);
        void* block = temp.Allocate(1000, 16);
        // A lower bound only, since the sum also includes blocks live on other threads' stacks.
        EXPECT_GE(temp.GetUsedBytes(), 1000u);
        EXPECT_GE(temp.GetOverheadBytes(), 16u);
        temp.Deallocate(block);
        CleanupThreadMemory();
    });
    // Cleanup takes the thread's stack out of the sum, so the figure returns to its starting
    // value.
    EXPECT_EQ(temp.GetReservedBytes(), reservedBefore);
}

TEST(TLSAllocator, SecondInstanceIsReportedAndStillWorks)
{
    RunOnThread([] {
        testing::internal::CaptureStdout();
        TLSAllocator<StackAllocator> second("second");
        EXPECT_NE(testing::internal::GetCapturedStdout().find(
                      "Only one instance of the TLS allocator is allowed because of TLS implementation"),
                  std::string::npos);
        void* memory = LabelAlloc(sizeof(StackAllocator), 16, kMemManager);
        // The stack is built in place in memory from kMemManager and handed to second, which
        // serves this thread with it until ThreadCleanup.
        second.ThreadInitialize(new (memory) StackAllocator(4096, "ALLOC_TEMP_THREAD"));
        void* block = second.Allocate(32, 16);
        EXPECT_TRUE(second.Contains(block));
        // Only the one 4096-byte stack: each instance sums the stacks registered with itself, not
        // those of the hub's allocator.
        EXPECT_EQ(second.GetReservedBytes(), 4096u);
        second.Deallocate(block);
        second.ThreadCleanup();
        EXPECT_EQ(second.GetReservedBytes(), 0u);
    });
}
