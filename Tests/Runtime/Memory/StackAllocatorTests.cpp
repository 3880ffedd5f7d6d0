// StackAllocator: stack order with marked releases, overflow to the job
// allocator, growth after overflow, in-place resizing, and refusal of blocks
// that neither it nor its overflow allocator handed out.
#include <gtest/gtest.h>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryHub.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

namespace
{
// Takes blocks from small stacks, releases them in and out of order, and reads the counters and
// addresses to see where each block went. Requests that do not fit the stack go to the hub's
// allocator for kMemTempJobAllocId, which this helper returns. The cast is unchecked, so the hub
// must hold a ThreadsafeLinearAllocator under that label. That allocator outlives the single
// tests, so its overflow count is compared with a value read beforehand.
ThreadsafeLinearAllocator& JobAllocator()
{
    return *static_cast<ThreadsafeLinearAllocator*>(GetMemoryHub().GetAllocatorForLabel(kMemTempJobAllocId));
}
}

TEST(StackAllocator, ReleasingTheTopReclaimsMarkedBlocksBelowIt)
{
    StackAllocator stack(4096, "test");
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(200, 16);
    void* c = stack.Allocate(300, 16);

    // c still lies above b, so b can only be marked: 100 + 300 bytes remain counted, with two
    // headers of 16.
    stack.Deallocate(b);
    EXPECT_EQ(stack.GetUsedBytes(), 400u) << "a marked block leaves the counters at once";
    EXPECT_EQ(stack.GetAllocationCount(), 2);
    EXPECT_EQ(stack.GetOverheadBytes(), 32u);

    stack.Deallocate(c);
    EXPECT_EQ(stack.GetUsedBytes(), 100u) << "only the top's values fall";
    EXPECT_EQ(stack.GetAllocationCount(), 1);
    // Releasing c also dropped the marked b, so the next block starts where b did. From here on b
    // names this new 50-byte block, which makes its release below valid.
    EXPECT_EQ(stack.Allocate(50, 16), b) << "the top is back at a";

    EXPECT_TRUE(stack.Contains(a));
    stack.Deallocate(b);
    stack.Deallocate(a);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_FALSE(stack.Contains(a)) << "nothing inside an empty stack is live";
}

TEST(StackAllocator, HeaderSpaceFollowsTheAlignment)
{
    StackAllocator stack(65536, "test");
    for (size_t alignment : {16, 32, 64, 256})
    {
        char* first = static_cast<char*>(stack.Allocate(1, alignment));
        char* second = static_cast<char*>(stack.Allocate(1, alignment));
        EXPECT_TRUE(IsAligned(first, alignment));
        // One byte of data takes a whole alignment step and the next header another: 32 bytes
        // apart at 16, 128 at 64.
        EXPECT_EQ(second - first, static_cast<ptrdiff_t>(2 * alignment)) << "one step of data, one of header";
        // Top first, so the stack is empty again before the next alignment is tried.
        stack.Deallocate(second);
        stack.Deallocate(first);
    }
}

TEST(StackAllocator, OverflowGoesToTheJobAllocatorAndOnToTempOverflow)
{
    StackAllocator stack(65536, "test");
    ThreadsafeLinearAllocator& job = JobAllocator();
    const uint32_t overflowBefore = job.GetOverflowCount();

    // 100000 bytes exceed the 65536-byte stack, so the request passes straight to the job
    // allocator.
    void* medium = stack.Allocate(100000, 16);
    EXPECT_TRUE(job.Contains(medium));
    EXPECT_EQ(job.GetOverflowCount(), overflowBefore) << "fits one of the job blocks";

    void* large = stack.Allocate(300000, 16);
    EXPECT_EQ(job.GetOverflowCount(), overflowBefore + 1) << "larger than a job block";
    // Both overflow blocks together, 100000 + 300000, wherever the job allocator placed them.
    EXPECT_EQ(stack.GetOverflowBytes(), 400000u);
    EXPECT_TRUE(stack.Contains(large));
    EXPECT_EQ(stack.GetPtrSize(large), 300000u);
    EXPECT_EQ(stack.GetAllocationCount(), 0) << "overflow blocks are counted apart";

    stack.Deallocate(large);
    stack.Deallocate(medium);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
    EXPECT_EQ(stack.GetOverflowPeakBytes(), 400000u);
    EXPECT_EQ(job.GetOverflowCount(), overflowBefore);
}

TEST(StackAllocator, GrowsAfterOverflowOnceEmpty)
{
    struct Case
    {
        size_t blockSize, overflow, grownSize;
    };
    // The new size has to hold the old block plus the overflow: 65536 + 10000 = 75536 leads to
    // 131072. Larger stacks need not double: 2097152 + 100 gains only 1048576.
    const Case cases[] = {{65536, 10000, 131072}, {1048576, 300000, 2097152}, {2097152, 100, 3145728}};
    for (const Case& c : cases)
    {
        StackAllocator stack(c.blockSize, "test");
        // Leaves 64 bytes free, too few for even the smallest overflow of 100 bytes, so the next
        // request cannot stay in the stack.
        void* filler = stack.Allocate(c.blockSize - 64, 16);
        void* overflow = stack.Allocate(c.overflow, 16);
        // Growing replaces the stack's memory, which would invalidate filler, so the request to
        // grow has to wait until both blocks are gone.
        stack.FrameMaintenance(false);
        EXPECT_EQ(stack.GetBlockSize(), c.blockSize) << "no growth while blocks are live";
        stack.Deallocate(overflow);
        stack.Deallocate(filler);
        stack.FrameMaintenance(false);
        EXPECT_EQ(stack.GetBlockSize(), c.grownSize) << c.blockSize << " + " << c.overflow;
        EXPECT_EQ(stack.GetReservedBytes(), c.grownSize);
        // Growth resets the recorded peak, so the same overflow does not count towards a later
        // growth.
        EXPECT_EQ(stack.GetOverflowPeakBytes(), 0u);
    }
}

TEST(StackAllocator, ReallocatesInPlaceWhenItCanAndMovesOtherwise)
{
    StackAllocator stack(65536, "test");
    char* below = static_cast<char*>(stack.Allocate(100, 16));
    FillPattern(below, 100, 1);
    char* top = static_cast<char*>(stack.Allocate(100, 16));
    FillPattern(top, 100, 2);

    EXPECT_EQ(stack.Reallocate(top, 1000, 16), top) << "the top grows in place";
    EXPECT_EQ(stack.GetUsedBytes(), 1100u);
    // Every byte of the grown top is its own: later blocks start past it.
    FillPattern(top, 1000, 2);
    EXPECT_EQ(stack.Reallocate(below, 50, 16), below) << "any block shrinks in place";

    // top sits directly above, so 400 bytes cannot fit where below had room for 100. The data
    // moves to a new block on top, and the old one is only marked, which keeps the count at 2.
    char* moved = static_cast<char*>(stack.Reallocate(below, 400, 16));
    EXPECT_NE(moved, below);
    // The earlier shrink to 50 bytes limits what the move has to carry over.
    EXPECT_TRUE(HasPattern(moved, 50, 1));
    EXPECT_TRUE(HasPattern(top, 1000, 2));
    EXPECT_EQ(stack.GetAllocationCount(), 2);

    // moved is now the highest block. Releasing it and then top uncovers the marked old block,
    // which is reclaimed too and leaves the stack empty.
    stack.Deallocate(moved);
    stack.Deallocate(top);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(StackAllocator, BlocksOfOtherAllocatorsAreNeverReleasedIntoTheOverflowAllocator)
{
    StackAllocator stack(4096, "test");
    // A live overflow block of the job allocator must not make it claim others.
    void* jobOverflow = LabelAlloc(400000, 16, kMemTempJobAlloc);
    void* foreign = LabelAlloc(64, 16, kMemDefault);
    FillPattern(foreign, 64, 3);

    EXPECT_FALSE(stack.Contains(foreign));
    EXPECT_FALSE(stack.TryDeallocate(foreign));
    // Neither the stack nor its overflow allocator owns the block, so nothing is copied or
    // released and the result is null.
    EXPECT_EQ(stack.Reallocate(foreign, 128, 16), nullptr);
    EXPECT_TRUE(HasPattern(foreign, 64, 3));

    LabelFree(foreign, kMemDefault);
    LabelFree(jobOverflow, kMemTempJobAlloc);
}

TEST(StackAllocator, ResizeNeedsAnEmptyStack)
{
    StackAllocator stack(4096, "test");
    void* block = stack.Allocate(10, 16);
    testing::internal::CaptureStdout();
    // Refused while block is live, because its address would not survive a change of the stack's
    // memory. The size stays at 4096.
    EXPECT_FALSE(stack.Resize(262144));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot resize"), std::string::npos);
    EXPECT_EQ(stack.GetBlockSize(), 4096u);
    stack.Deallocate(block);
    EXPECT_TRUE(stack.Resize(262144));
    EXPECT_EQ(stack.GetBlockSize(), 262144u);
    EXPECT_EQ(stack.GetReservedBytes(), 262144u);
    // Fits only thanks to the new size. No overflow bytes shows that it came from the stack
    // itself.
    EXPECT_NE(stack.Allocate(200000, 16), nullptr);
    EXPECT_EQ(stack.GetOverflowBytes(), 0u);
}

TEST(StackAllocator, SecondReleaseIsReportedAndIgnored)
{
    // The block released twice: one marked below the top, or the top itself,
    // which the first release popped.
    for (const bool releaseTop : {false, true})
    {
        StackAllocator stack(4096, "test");
        void* first = stack.Allocate(10, 16);
        void* second = stack.Allocate(10, 16);
        // With releaseTop false, first is marked beneath second and its space is still held. With
        // true, second is popped and its address lies above the top. Both must be recognised.
        void* twice = releaseTop ? second : first;
        void* kept = releaseTop ? first : second;
        stack.Deallocate(twice);
        testing::internal::CaptureStdout();
        stack.Deallocate(twice);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("released twice"), std::string::npos) << releaseTop;
        // The ignored release must not count kept out as well: one block of 10 bytes remains.
        EXPECT_EQ(stack.GetAllocationCount(), 1) << releaseTop;
        EXPECT_EQ(stack.GetUsedBytes(), 10u) << releaseTop;
        stack.Deallocate(kept);
        EXPECT_TRUE(stack.IsEmpty()) << releaseTop;
    }
}
