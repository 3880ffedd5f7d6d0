// LabelAlloc and LabelFree's direct paths (labels bound to a default
// allocator, and the calling thread's temporary stack): the figures they
// keep, blocks handed between threads, and the requests they leave to the
// hub (other alignments, overflow, blocks they do not own).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/AllocationCounters.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

namespace
{
struct Figures
{
    size_t used;
    size_t overhead;
    int32_t blocks;
};

Figures FiguresOf(const BaseAllocator& allocator)
{
    return {allocator.GetUsedBytes(), allocator.GetOverheadBytes(), allocator.GetAllocationCount()};
}

StackAllocator& CallingThreadStack()
{
    auto* temp = static_cast<TLSAllocator<StackAllocator>*>(GetMemoryHub().GetAllocatorForLabel(kMemTempAllocId));
    return *temp->GetThreadAllocator();
}
}

TEST(LabelAllocation, EveryPathKeepsTheServingAllocatorsFiguresExact)
{
    struct Case
    {
        MemLabelIdentifier label;
        size_t size;
        size_t alignment;
        size_t overheadPerBlock;
    };
    const Case cases[] = {
        {kMemDefault, 16, 16, 16},      {kMemDefault, 0, 1, 16},      {kMemDefault, 300, 64, 64},
        {kMemSTL, 1000, 8, 16},         {kMemTexture, 256, 16, 16},   {kMemBaseObject, 64, 16, 16},
        {kMemProfiler, 24, 16, 16},     {kMemTempOverflow, 40, 16, 16},
    };
    constexpr int kBlocks = 10;
    for (const Case& c : cases)
    {
        const BaseAllocator& allocator = *GetMemoryHub().GetAllocatorForLabel(c.label);
        const Figures before = FiguresOf(allocator);
        void* blocks[kBlocks];
        for (void*& block : blocks)
        {
            block = LabelAlloc(c.size, c.alignment, c.label);
            ASSERT_NE(block, nullptr);
            FillPattern(block, c.size, 3);
        }
        const size_t served = c.size == 0 ? 1 : c.size;
        const Figures during = FiguresOf(allocator);
        EXPECT_EQ(during.used - before.used, kBlocks * served) << GetMemoryLabelName(c.label) << " " << c.size;
        EXPECT_EQ(during.overhead - before.overhead, kBlocks * c.overheadPerBlock) << GetMemoryLabelName(c.label);
        EXPECT_EQ(during.blocks - before.blocks, kBlocks) << GetMemoryLabelName(c.label);
        EXPECT_GE(allocator.GetPeakUsedBytes(), during.used);
        for (void* block : blocks)
        {
            EXPECT_TRUE(HasPattern(block, c.size, 3));
            LabelFree(block, c.label);
        }
        const Figures after = FiguresOf(allocator);
        EXPECT_EQ(after.used, before.used) << GetMemoryLabelName(c.label);
        EXPECT_EQ(after.overhead, before.overhead) << GetMemoryLabelName(c.label);
        EXPECT_EQ(after.blocks, before.blocks) << GetMemoryLabelName(c.label);
    }
}

// Blocks taken on one thread and released on another, by threads that then
// end: once they have, the figures are back where they started, and the
// peak covers everything that was live at once.
TEST(LabelAllocation, BlocksReleasedOnOtherThreadsLeaveExactFiguresOnceThreadsEnd)
{
    constexpr int kThreads = 4;
    constexpr int kBlocks = 400;
    constexpr size_t kSize = 200;
    const BaseAllocator& allocator = *GetMemoryHub().GetAllocatorForLabel(kMemDefault);
    const Figures before = FiguresOf(allocator);

    std::vector<std::vector<void*>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < kBlocks; ++index)
                taken[thread].push_back(LabelAlloc(kSize, 16, kMemDefault));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const Figures during = FiguresOf(allocator);
    EXPECT_EQ(during.blocks - before.blocks, kThreads * kBlocks);
    EXPECT_EQ(during.used - before.used, size_t(kThreads) * kBlocks * kSize);
    EXPECT_GE(allocator.GetPeakUsedBytes(), during.used);

    threads.clear();
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            for (void* block : taken[(thread + 1) % kThreads])
                LabelFree(block, kMemDefault);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const Figures after = FiguresOf(allocator);
    EXPECT_EQ(after.used, before.used);
    EXPECT_EQ(after.overhead, before.overhead);
    EXPECT_EQ(after.blocks, before.blocks);
}

// The releasing thread keeps the blocks it got from another thread (more
// than a class holds, at several classes and past the largest): figures are
// exact while it is still alive, the blocks it kept serve its own requests
// intact, and a second release of a kept block is refused.
TEST(LabelAllocation, ReleasesFromAnotherThreadAreExactWhileItLivesAndKeptBlocksServeIt)
{
    constexpr int kBlocks = 150;
    const size_t sizes[] = {1, 16, 64, 256, 496, 497, 4000};
    auto& allocator = static_cast<BaseAllocator&>(*GetMemoryHub().GetAllocatorForLabel(kMemDefault));
    for (size_t size : sizes)
    {
        const Figures before = FiguresOf(allocator);
        std::vector<void*> blocks;
        std::thread producer([&] {
            for (int index = 0; index < kBlocks; ++index)
            {
                blocks.push_back(LabelAlloc(size, 16, kMemDefault));
                FillPattern(blocks.back(), size, static_cast<uint8_t>(index));
            }
        });
        producer.join();
        std::thread consumer([&] {
            for (int index = 0; index < kBlocks; ++index)
            {
                EXPECT_TRUE(HasPattern(blocks[index], size, static_cast<uint8_t>(index))) << size;
                LabelFree(blocks[index], kMemDefault);
            }
            const Figures released = FiguresOf(allocator);
            EXPECT_EQ(released.used, before.used) << size;
            EXPECT_EQ(released.overhead, before.overhead) << size;
            EXPECT_EQ(released.blocks, before.blocks) << size;

            testing::internal::CaptureStdout();
            allocator.Deallocate(blocks.back());
            EXPECT_NE(testing::internal::GetCapturedStdout().find("was not allocated here"), std::string::npos)
                << "a block released twice, " << size << " bytes";

            std::vector<void*> again;
            for (int index = 0; index < kBlocks; ++index)
            {
                again.push_back(LabelAlloc(size, 16, kMemDefault));
                FillPattern(again.back(), size, 9);
            }
            EXPECT_EQ(FiguresOf(allocator).blocks - before.blocks, kBlocks) << size;
            for (void* block : again)
            {
                EXPECT_TRUE(HasPattern(block, size, 9)) << size;
                LabelFree(block, kMemDefault);
            }
        });
        consumer.join();
        const Figures after = FiguresOf(allocator);
        EXPECT_EQ(after.used, before.used) << size;
        EXPECT_EQ(after.blocks, before.blocks) << size;
    }
}

// A thread's counter record may go before its last releases do (other
// thread-local objects can end after it): from then on the thread's cache
// neither hands out nor keeps blocks, and every block taken or released,
// one taken before the record went included, is still counted exactly.
TEST(LabelAllocation, BlocksTakenAndReleasedAfterTheThreadsCounterRecordWentAreCountedExactly)
{
    constexpr int kBlocks = 10;
    constexpr size_t kSize = 32;
    const BaseAllocator& allocator = *GetMemoryHub().GetAllocatorForLabel(kMemDefault);
    const Figures before = FiguresOf(allocator);
    std::thread thread([&] {
        // Kept blocks and room in the thread's cache when the record goes.
        std::vector<void*> blocks;
        for (int index = 0; index < kBlocks; ++index)
            blocks.push_back(LabelAlloc(kSize, 16, kMemDefault));
        for (void* block : blocks)
            LabelFree(block, kMemDefault);
        void* takenBefore = LabelAlloc(kSize, 16, kMemDefault);
        AllocationCounters::RetireCallingThread();

        blocks.clear();
        for (int index = 0; index < kBlocks; ++index)
        {
            blocks.push_back(LabelAlloc(kSize, 16, kMemDefault));
            FillPattern(blocks.back(), kSize, static_cast<uint8_t>(index));
        }
        const Figures during = FiguresOf(allocator);
        EXPECT_EQ(during.blocks - before.blocks, kBlocks + 1);
        EXPECT_EQ(during.used - before.used, (kBlocks + 1) * kSize);
        for (int index = 0; index < kBlocks; ++index)
        {
            EXPECT_TRUE(HasPattern(blocks[index], kSize, static_cast<uint8_t>(index)));
            LabelFree(blocks[index], kMemDefault);
        }
        LabelFree(takenBefore, kMemDefault);
        const Figures after = FiguresOf(allocator);
        EXPECT_EQ(after.used, before.used);
        EXPECT_EQ(after.blocks, before.blocks);
    });
    thread.join();
}

// The direct path's own checks: a second release of a block the thread
// keeps is refused with the logged error and the block is not kept twice.
TEST(LabelAllocation, ASecondReleaseOfAKeptBlockIsRefusedAndItIsNotKeptTwice)
{
    BaseAllocator& defaultAllocator = *GetMemoryHub().GetAllocatorForLabel(kMemDefault);
    for (size_t size : {size_t(1), size_t(48), size_t(496)})
    {
        const Figures before = FiguresOf(defaultAllocator);
        // Nothing may allocate between the releases (capturing the output
        // does): the kept block would be handed out again at once.
        void* block = LabelAlloc(size, 16, kMemDefault);
        testing::internal::CaptureStdout();
        LabelFree(block, kMemDefault);
        LabelFree(block, kMemDefault);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("was not allocated here"), std::string::npos) << size;
        void* first = LabelAlloc(size, 16, kMemDefault);
        void* second = LabelAlloc(size, 16, kMemDefault);
        EXPECT_NE(first, second) << size;
        FillPattern(first, size, 1);
        FillPattern(second, size, 2);
        EXPECT_TRUE(HasPattern(first, size, 1)) << size;
        LabelFree(first, kMemDefault);
        LabelFree(second, kMemDefault);
        const Figures after = FiguresOf(defaultAllocator);
        EXPECT_EQ(after.used, before.used) << size;
        EXPECT_EQ(after.blocks, before.blocks) << size;
    }
}

// At kept sizes and past them: a block of another default allocator released
// under Default goes back to its owner; a label whose allocator keeps no
// figures still owns and sizes its blocks and counts nothing.
TEST(LabelAllocation, TheDirectPathHandsOtherAllocatorsBlocksBackAndCountsOnlyWhereAsked)
{
    BaseAllocator& defaultAllocator = *GetMemoryHub().GetAllocatorForLabel(kMemDefault);
    BaseAllocator& objects = *GetMemoryHub().GetAllocatorForLabel(kMemBaseObject);
    BaseAllocator& newDelete = *GetMemoryHub().GetAllocatorForLabel(kMemNewDelete);
    ASSERT_NE(&objects, &defaultAllocator);
    for (size_t size : {size_t(1), size_t(48), size_t(496), size_t(497), size_t(5000)})
    {
        const Figures before = FiguresOf(defaultAllocator);
        const Figures objectsBefore = FiguresOf(objects);
        void* object = LabelAlloc(size, 16, kMemBaseObject);
        EXPECT_EQ(FiguresOf(objects).blocks - objectsBefore.blocks, 1) << size;
        LabelFree(object, kMemDefault);
        EXPECT_EQ(FiguresOf(objects).blocks, objectsBefore.blocks) << size;
        EXPECT_EQ(FiguresOf(objects).used, objectsBefore.used) << size;

        void* uncounted = LabelAlloc(size, 16, kMemNewDelete);
        EXPECT_TRUE(newDelete.Contains(uncounted)) << size;
        EXPECT_EQ(newDelete.GetPtrSize(uncounted), size);
        EXPECT_EQ(newDelete.GetAllocationCount(), 0) << size;
        EXPECT_EQ(newDelete.GetUsedBytes(), 0u) << size;
        LabelFree(uncounted, kMemNewDelete);

        const Figures after = FiguresOf(defaultAllocator);
        EXPECT_EQ(after.used, before.used) << size;
        EXPECT_EQ(after.blocks, before.blocks) << size;
    }
}

TEST(LabelAllocation, TemporaryBlocksComeFromTheCallingThreadsStackUntilItOverflows)
{
    StackAllocator& stack = CallingThreadStack();
    ASSERT_TRUE(stack.IsEmpty());
    const size_t usedBefore = stack.GetUsedBytes();

    void* small = LabelAlloc(100, 16, kMemTempAlloc);
    void* aligned = LabelAlloc(100, 256, kMemTempAlloc);
    void* overflow = LabelAlloc(stack.GetBlockSize() + 1, 16, kMemTempAlloc);
    EXPECT_TRUE(IsAligned(aligned, 256));
    EXPECT_EQ(stack.GetUsedBytes() - usedBefore, 200u);
    EXPECT_EQ(stack.GetOverflowBytes(), stack.GetBlockSize() + 1) << "too big for the stack: the hub's path";
    EXPECT_TRUE(stack.Contains(overflow));

    LabelFree(overflow, kMemTempAlloc);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
    LabelFree(small, kMemTempAlloc);
    EXPECT_FALSE(stack.IsEmpty()) << "released below the top: marked only";
    LabelFree(aligned, kMemTempAlloc);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.GetUsedBytes(), usedBefore);
}

// Released blocks in every release order: the figures are exact after each
// release, and once the last live block goes the stack is empty and starts
// over at its first block.
TEST(LabelAllocation, TemporaryReleasesInAnyOrderKeepTheStackFiguresExact)
{
    struct Order
    {
        const char* name;
        int indices[4];
    };
    const Order orders[] = {
        {"last first", {3, 2, 1, 0}},
        {"first first", {0, 1, 2, 3}},
        {"middle first", {1, 2, 3, 0}},
        {"top, then from the bottom", {3, 0, 1, 2}},
    };
    // A request of 0 bytes is served as 1.
    const size_t sizes[4] = {1, 40, 0, 300};
    const size_t served[4] = {1, 40, 1, 300};
    StackAllocator& stack = CallingThreadStack();
    ASSERT_TRUE(stack.IsEmpty());
    const Figures before = FiguresOf(stack);
    for (const Order& order : orders)
    {
        void* blocks[4];
        size_t liveBytes = 0;
        for (int index = 0; index < 4; ++index)
        {
            blocks[index] = LabelAlloc(sizes[index], 16, kMemTempAlloc);
            ASSERT_TRUE(stack.Contains(blocks[index])) << order.name;
            EXPECT_TRUE(IsAligned(blocks[index], 16));
            FillPattern(blocks[index], served[index], static_cast<uint8_t>(index));
            liveBytes += served[index];
        }
        EXPECT_GE(stack.GetPeakUsedBytes(), before.used + liveBytes) << order.name;
        int liveBlocks = 4;
        for (int index : order.indices)
        {
            EXPECT_TRUE(HasPattern(blocks[index], served[index], static_cast<uint8_t>(index))) << order.name;
            LabelFree(blocks[index], kMemTempAlloc);
            liveBytes -= served[index];
            --liveBlocks;
            const Figures now = FiguresOf(stack);
            EXPECT_EQ(now.used, before.used + liveBytes) << order.name << ", block " << index;
            EXPECT_EQ(now.blocks, before.blocks + liveBlocks) << order.name << ", block " << index;
            EXPECT_EQ(now.overhead, before.overhead + 16 * size_t(liveBlocks)) << order.name << ", block " << index;
        }
        EXPECT_TRUE(stack.IsEmpty()) << order.name;
        void* again = LabelAlloc(16, 16, kMemTempAlloc);
        EXPECT_EQ(again, blocks[0]) << order.name;
        LabelFree(again, kMemTempAlloc);
    }
}

// A block released again, whether it was popped already or only marked below
// the top, is reported and changes nothing.
TEST(LabelAllocation, ASecondTemporaryReleaseIsReportedAndLeavesTheStackIntact)
{
    StackAllocator& stack = CallingThreadStack();
    for (const bool belowTheTop : {false, true})
    {
        void* kept = LabelAlloc(32, 16, kMemTempAlloc);
        void* released = LabelAlloc(32, 16, kMemTempAlloc);
        void* top = belowTheTop ? LabelAlloc(48, 16, kMemTempAlloc) : nullptr;
        LabelFree(released, kMemTempAlloc);
        const Figures before = FiguresOf(stack);

        testing::internal::CaptureStdout();
        LabelFree(released, kMemTempAlloc);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("released twice"), std::string::npos) << belowTheTop;
        const Figures after = FiguresOf(stack);
        EXPECT_EQ(after.used, before.used) << belowTheTop;
        EXPECT_EQ(after.blocks, before.blocks) << belowTheTop;
        EXPECT_FALSE(stack.IsEmpty());
        LabelFree(top, kMemTempAlloc);
        LabelFree(kept, kMemTempAlloc);
        EXPECT_TRUE(stack.IsEmpty()) << belowTheTop;
    }
}

TEST(LabelAllocation, AThreadThatEndedItsMemoryTakesTemporaryBlocksFromDefault)
{
    const BaseAllocator& defaultAllocator = *GetMemoryHub().GetAllocatorForLabel(kMemDefault);
    std::thread thread([&] {
        InitializeThreadMemory();
        void* fromStack = LabelAlloc(64, 16, kMemTempAlloc);
        EXPECT_TRUE(CallingThreadStack().Contains(fromStack));
        LabelFree(fromStack, kMemTempAlloc);
        CleanupThreadMemory();

        const int32_t before = defaultAllocator.GetAllocationCount();
        void* block = LabelAlloc(64, 16, kMemTempAlloc);
        EXPECT_EQ(defaultAllocator.GetAllocationCount(), before + 1);
        LabelFree(block, kMemTempAlloc);
        EXPECT_EQ(defaultAllocator.GetAllocationCount(), before);
    });
    thread.join();
}

// TempJob blocks come from the calling thread's own job block; releases from
// another thread, and second releases, still reach the allocator's checks.
TEST(LabelAllocation, JobBlocksReleasedElsewhereOrTwiceAreHandledByTheAllocator)
{
    auto& jobs = static_cast<ThreadsafeLinearAllocator&>(*GetMemoryHub().GetAllocatorForLabel(kMemTempJobAlloc));
    std::vector<void*> blocks;
    std::thread owner([&] {
        for (int index = 0; index < 8; ++index)
        {
            blocks.push_back(LabelAlloc(100, 16, kMemTempJobAlloc));
            FillPattern(blocks.back(), 100, static_cast<uint8_t>(index));
        }
        EXPECT_GE(jobs.GetCurrentBlockIndex(), 0);
        LabelFree(blocks.back(), kMemTempJobAlloc);
        testing::internal::CaptureStdout();
        LabelFree(blocks.back(), kMemTempJobAlloc);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("released twice"), std::string::npos);
        blocks.pop_back();
    });
    owner.join();
    for (size_t index = 0; index < blocks.size(); ++index)
    {
        EXPECT_TRUE(HasPattern(blocks[index], 100, static_cast<uint8_t>(index)));
        LabelFree(blocks[index], kMemTempJobAlloc);
    }
    EXPECT_EQ(jobs.GetOverflowCount(), 0u);
}

// The inline job path: each block counted as the allocator's own path counts
// it, a full block left for a new one with the inline path going on there,
// and only the hub's allocator served even when the thread used another one
// last.
TEST(LabelAllocation, JobBlocksOfTheInlinePathAreCountedAndFollowTheThreadsBlock)
{
    auto& jobs = static_cast<ThreadsafeLinearAllocator&>(*GetMemoryHub().GetAllocatorForLabel(kMemTempJobAlloc));
    // Header and alignment slack of each block, as the allocator reserves them.
    constexpr size_t kSlack = 16 + 15;
    constexpr size_t kSize = 1000;
    std::thread thread([&] {
        const size_t usedBefore = jobs.GetUsedBytes();
        std::vector<void*> blocks{LabelAlloc(kSize, 16, kMemTempJobAlloc)};
        const int32_t firstIndex = jobs.GetCurrentBlockIndex();
        ASSERT_GE(firstIndex, 0);
        EXPECT_EQ(jobs.GetUsedBytes() - usedBefore, kSize + kSlack);
        EXPECT_EQ(jobs.GetPtrSize(blocks[0]), kSize);
        // Bounded: a block holds fewer than kJobBlockSize / kSize requests.
        while (jobs.GetCurrentBlockIndex() == firstIndex && blocks.size() <= MemoryHub::kJobBlockSize / kSize)
            blocks.push_back(LabelAlloc(kSize, 16, kMemTempJobAlloc));
        ASSERT_NE(jobs.GetCurrentBlockIndex(), firstIndex) << "the block never filled";
        blocks.push_back(LabelAlloc(kSize, 16, kMemTempJobAlloc));
        EXPECT_EQ(jobs.GetUsedBytes() - usedBefore, blocks.size() * (kSize + kSlack));
        EXPECT_EQ(jobs.GetOverflowCount(), 0u);
        for (size_t index = 0; index < blocks.size(); ++index)
            FillPattern(blocks[index], kSize, static_cast<uint8_t>(index));
        for (size_t index = 0; index < blocks.size(); ++index)
        {
            EXPECT_TRUE(HasPattern(blocks[index], kSize, static_cast<uint8_t>(index))) << index;
            LabelFree(blocks[index], kMemTempJobAlloc);
        }
        EXPECT_EQ(jobs.GetUsedBytes(), usedBefore);

        ThreadsafeLinearAllocator other(4096, 1, "other");
        void* mine = LabelAlloc(64, 16, kMemTempJobAlloc);
        void* foreign = other.Allocate(64, 16);
        void* next = LabelAlloc(64, 16, kMemTempJobAlloc);
        EXPECT_TRUE(jobs.Contains(next));
        EXPECT_FALSE(other.Contains(next));
        EXPECT_EQ(other.GetUsedBytes(), 64 + kSlack);
        LabelFree(next, kMemTempJobAlloc);
        LabelFree(mine, kMemTempJobAlloc);
        other.Deallocate(foreign);
        EXPECT_EQ(other.GetUsedBytes(), 0u);
        EXPECT_EQ(jobs.GetUsedBytes(), usedBefore);
    });
    thread.join();
}
