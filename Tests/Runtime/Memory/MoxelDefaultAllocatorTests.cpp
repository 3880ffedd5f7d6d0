// MoxelDefaultAllocator and IphoneNewLabelAllocator: counters, exact
// ownership through the pointer table, data kept across reallocation, and
// refusal of blocks they never handed out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/MoxelDefaultAllocator.h"

// Drives the allocators through their public calls and checks the figures, the ownership answers
// and the bytes in the blocks. Each test builds its own allocator, so exact totals can be expected
// without regard to other tests. Refusals are checked from two sides: the message captured from
// stdout, and counters and data that must not have changed. Where threads take part, they are
// joined before any total is read.
TEST(MoxelDefaultAllocator, CountsRequestedSizePlusItsHeaderPerBlock)
{
    MoxelDefaultAllocator allocator("test");
    void* block = allocator.Allocate(100, 16);
    ASSERT_NE(block, nullptr);

    EXPECT_EQ(allocator.GetPtrSize(block), 100u);
    EXPECT_EQ(allocator.GetUsedBytes(), 100u);
    // 100 requested bytes plus the 16 in front of the block. The overhead figure is the difference
    // between reserved and used: 116 - 100 = 16.
    EXPECT_EQ(allocator.GetReservedBytes(), 116u);
    EXPECT_EQ(allocator.GetOverheadBytes(), 16u);
    EXPECT_EQ(allocator.GetAllocationCount(), 1);
    EXPECT_EQ(allocator.GetPeakUsedBytes(), 100u);

    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    // The peak is a high-water mark: releasing the block brings the other figures to zero but
    // leaves this one at 100.
    EXPECT_EQ(allocator.GetPeakUsedBytes(), 100u);
}

TEST(MoxelDefaultAllocator, ContainsOnlyTheBlocksItHandedOut)
{
    MoxelDefaultAllocator allocator("test");
    MoxelDefaultAllocator other("other");
    char* block = static_cast<char*>(allocator.Allocate(100, 16));
    void* foreign = other.Allocate(100, 16);

    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(block + 16)) << "interior pointer";
    // Blocks are at least 16-aligned, so block + 8 rounds down to the block's own address.
    // Ownership must compare the exact address, not the rounded one.
    EXPECT_FALSE(allocator.Contains(block + 8)) << "same granule, not the block";
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(nullptr));
    // The size query doubles as an ownership check: a block of another allocator gives 0, although
    // its real size is 100.
    EXPECT_EQ(allocator.GetPtrSize(foreign), 0u);

    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
    other.Deallocate(foreign);
}

TEST(MoxelDefaultAllocator, ReleasedAndMovedBlocksAreNoLongerOwned)
{
    MoxelDefaultAllocator allocator("test");
    void* released = allocator.Allocate(32, 16);
    void* kept = allocator.Allocate(32, 16);
    allocator.Deallocate(released);
    // The size differs from 32 on purpose: a request of the same size could be given the released
    // address again, and the second release below would then free a live block.
    void* grown = allocator.Allocate(48, 16);
    void* moved = allocator.Reallocate(grown, 200000, 16);
    ASSERT_NE(moved, nullptr);

    // Capture starts after the reallocation, so the message searched for can come only from the
    // second release.
    testing::internal::CaptureStdout();
    allocator.Deallocate(released);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("was not allocated here"), std::string::npos) << "a second release is refused";
    EXPECT_NE(moved, grown) << "the grown block had to move";
    EXPECT_FALSE(allocator.Contains(grown)) << "the old address of a moved block";
    EXPECT_EQ(allocator.GetAllocationCount(), 2);
    // The kept block and the moved one. The 48 bytes of the old block are gone, and the refused
    // release has taken nothing off.
    EXPECT_EQ(allocator.GetUsedBytes(), 32u + 200000u);
    allocator.Deallocate(kept);
    allocator.Deallocate(moved);
}

// Counts are kept per thread: a block taken on one thread and released on
// another must still leave every figure exact once both threads are done.
TEST(MoxelDefaultAllocator, CountsStayExactWhenThreadsReleaseEachOthersBlocks)
{
    constexpr int kThreads = 4;
    constexpr int kBlocks = 500;
    MoxelDefaultAllocator allocator("test");
    std::vector<std::vector<void*>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        // The index is captured by value because the loop changes it while threads start. Each
        // thread appends only to its own vector, so the vectors need no lock.
        threads.emplace_back([&, thread] {
            for (int index = 0; index < kBlocks; ++index)
                taken[thread].push_back(allocator.Allocate(1000, 16));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads * 500 blocks * 1000 bytes = 2000000, read only after the joins so that no thread
    // is still counting.
    EXPECT_EQ(allocator.GetUsedBytes(), size_t(kThreads) * kBlocks * 1000);
    EXPECT_EQ(allocator.GetAllocationCount(), kThreads * kBlocks);
    EXPECT_GE(allocator.GetPeakUsedBytes(), allocator.GetUsedBytes());

    // The joined thread objects must go before the vector is filled again, or the second join loop
    // would join them twice, which throws.
    threads.clear();
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            // The list is shifted by one: thread 0 releases list 1 and thread 3 releases list (3 +
            // 1) % 4 = 0. Each list still has exactly one reader.
            for (void* block : taken[(thread + 1) % kThreads])
                EXPECT_TRUE(allocator.TryDeallocate(block));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    // Everything was live at once after the first round, so the peak is the full 2000000 and the
    // releases leave it there.
    EXPECT_EQ(allocator.GetPeakUsedBytes(), size_t(kThreads) * kBlocks * 1000);
}

TEST(MoxelDefaultAllocator, HonoursAlignments)
{
    MoxelDefaultAllocator allocator("test");
    for (size_t alignment : {1, 16, 32, 64, 256, 4096})
    {
        void* block = allocator.Allocate(40, alignment);
        // Alignments below 16 are raised to 16, so the request for 1 is held to 16 as well.
        EXPECT_TRUE(IsAligned(block, alignment < 16 ? 16 : alignment)) << alignment;
        EXPECT_TRUE(allocator.Contains(block));
        allocator.Deallocate(block);
    }
}

TEST(MoxelDefaultAllocator, ReallocationKeepsTheDataWhateverThePadding)
{
    struct Case
    {
        size_t fromSize, fromAlignment, toSize, toAlignment;
    };
    // Growing, shrinking and equal sizes, each with a change of alignment. The space in front of
    // the data follows the alignment, so even 64 to 64 bytes, from 4096 to 16, shifts where the
    // data starts within its block.
    const Case cases[] = {
        {100, 16, 5000, 64}, {5000, 64, 100, 16}, {64, 4096, 64, 16}, {300, 16, 300, 4096}, {1, 16, 100000, 32},
    };
    MoxelDefaultAllocator allocator("test");
    for (const Case& c : cases)
    {
        void* block = allocator.Allocate(c.fromSize, c.fromAlignment);
        FillPattern(block, c.fromSize, 5);
        void* resized = allocator.Reallocate(block, c.toSize, c.toAlignment);
        ASSERT_NE(resized, nullptr);
        EXPECT_TRUE(IsAligned(resized, c.toAlignment));
        // Only the shorter of the two sizes can carry over: 100 bytes for both 100->5000 and
        // 5000->100.
        EXPECT_TRUE(HasPattern(resized, std::min(c.fromSize, c.toSize), 5)) << c.fromSize << "->" << c.toSize;
        EXPECT_EQ(allocator.GetPtrSize(resized), c.toSize);
        // One block of the new size, so the old block must have left the counters along with its
        // data.
        EXPECT_EQ(allocator.GetUsedBytes(), c.toSize);
        EXPECT_EQ(allocator.GetAllocationCount(), 1);
        allocator.Deallocate(resized);
    }
}

TEST(MoxelDefaultAllocator, RefusesBlocksItDidNotHandOut)
{
    MoxelDefaultAllocator allocator("test");
    MoxelDefaultAllocator other("other");
    void* foreign = other.Allocate(64, 16);
    FillPattern(foreign, 64, 1);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(allocator.TryDeallocate(foreign));
    allocator.Deallocate(foreign);
    // A refused reallocation returns null and allocates nothing, which the count of 0 below
    // confirms.
    EXPECT_EQ(allocator.Reallocate(foreign, 128, 16), nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    // The message starts with the name given to the constructor, which tells which allocator
    // refused the block.
    EXPECT_NE(log.find("test: block"), std::string::npos);
    EXPECT_NE(log.find("was not allocated here"), std::string::npos);

    EXPECT_TRUE(HasPattern(foreign, 64, 1));
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
    // The refusals left the block intact for its real owner, which can still release it.
    other.Deallocate(foreign);
}

namespace
{
// Aligned to a page so that offsets 0 and 4096 are exact page starts. At offset 0 the bytes where
// a header would lie are outside the array.
alignas(4096) unsigned char g_PageAlignedBuffer[3 * 4096];
}

// Pointers no allocator here handed out, wherever they lie: at and past a
// page start (where the bytes below may belong to another mapping), in a
// global, on the stack, from the system heap, and inside a large block of
// the allocator's own (a page start there too). None is owned, sized or
// released, and nothing they point at changes.
TEST(MoxelDefaultAllocator, ForeignPointersAreRefusedWhereverTheyLie)
{
    MoxelDefaultAllocator allocator("test");
    alignas(16) unsigned char stackBuffer[64];
    SystemBuffer systemBlock = MakeSystemBuffer(256, 16);
    auto* large = static_cast<unsigned char*>(allocator.Allocate(3 * 4096, 16));
    ASSERT_NE(large, nullptr);
    // The + 1 forces a page start strictly inside the block even when the block itself begins on
    // one: 0x1010 and 0x1000 both lead to 0x2000. It lies at most 4096 bytes in, well within the
    // three pages.
    unsigned char* largePageStart =
        reinterpret_cast<unsigned char*>(AlignUp(reinterpret_cast<uintptr_t>(large) + 1, 4096));
    const struct
    {
        void* pointer;
        const char* where;
    } cases[] = {
        {g_PageAlignedBuffer, "a global at a page start"},
        {g_PageAlignedBuffer + 4096, "a global at the next page start"},
        {g_PageAlignedBuffer + 16, "a global past a page start"},
        {stackBuffer + 16, "the stack"},
        {systemBlock.get(), "the system heap"},
        {largePageStart, "a page start inside an owned block"},
        {large + 32, "inside an owned block"},
    };
    for (const auto& c : cases)
    {
        // Each pointer has at least 16 writable bytes behind it, all in memory this test holds, so
        // the pattern can be laid down and compared after the refusals.
        FillPattern(c.pointer, 16, 4);
        EXPECT_FALSE(allocator.Contains(c.pointer)) << c.where;
        EXPECT_EQ(allocator.GetPtrSize(c.pointer), 0u) << c.where;
        EXPECT_FALSE(allocator.TryDeallocate(c.pointer)) << c.where;
        // Captured anew for each case, so every pointer has to produce its own message.
        testing::internal::CaptureStdout();
        allocator.Deallocate(c.pointer);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("was not allocated here"), std::string::npos)
            << c.where;
        EXPECT_TRUE(HasPattern(c.pointer, 16, 4)) << c.where;
    }
    EXPECT_EQ(allocator.GetAllocationCount(), 1);
    EXPECT_EQ(allocator.GetUsedBytes(), 3u * 4096u);
    allocator.Deallocate(large);
}

TEST(MoxelDefaultAllocator, UnrepresentableSizesFailWithoutAskingTheSystem)
{
    MoxelDefaultAllocator allocator("test");
    // Adding a 16-byte header wraps around: SIZE_MAX - 8 + 16 is 7. Unchecked, a tiny block would
    // pass for a huge one.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 16), nullptr);
    // Half the address range does not wrap when the header is added, but it is more than a
    // ptrdiff_t can express, so it must fail too.
    EXPECT_EQ(allocator.Allocate(SIZE_MAX / 2 + 1, 16), nullptr);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}

// Counter sets past the per-thread slots share atomics: an allocator holding
// one serves no inline path, and its own path still counts exactly, on the
// allocating thread and on another.
TEST(MoxelDefaultAllocator, AnAllocatorPastThePerThreadSlotsServesNoDirectPathAndCountsExactly)
{
    // Holds counter sets alive until a new one gets no per-thread part. Other live allocators may
    // already use some slots, so the loop can stop before its upper limit.
    std::vector<std::unique_ptr<AllocationCounters>> slotsTaken;
    for (int index = 0; index < AllocationCounters::kThreadSlotCount; ++index)
    {
        auto counters = std::make_unique<AllocationCounters>();
        if (!counters->HasThreadParts())
            break;
        slotsTaken.push_back(std::move(counters));
    }
    {
        // Built while the slots are taken, so its counters have to use the shared atomics. The
        // enclosing block ends its life before the slots are given back.
        MoxelDefaultAllocator allocator("test");
        EXPECT_FALSE(allocator.ServesDirectPath());
        void* small = allocator.Allocate(24, 16);
        void* large = allocator.Allocate(1000, 16);
        EXPECT_EQ(allocator.GetUsedBytes(), 1024u);
        EXPECT_EQ(allocator.GetAllocationCount(), 2);
        // The release runs on a second thread and is joined at once, so the totals below are read
        // after it has finished.
        std::thread([&] { allocator.Deallocate(small); }).join();
        allocator.Deallocate(large);
        EXPECT_EQ(allocator.GetUsedBytes(), 0u);
        EXPECT_EQ(allocator.GetAllocationCount(), 0);
        EXPECT_EQ(allocator.GetPeakUsedBytes(), 1024u);
    }
    // Destroying the held sets frees their slots, so the next allocator gets one and serves the
    // direct path again.
    slotsTaken.clear();
    MoxelDefaultAllocator later("test");
    EXPECT_TRUE(later.ServesDirectPath());
}

TEST(IphoneNewLabelAllocator, TracksOwnershipAndSizesWithoutStatistics)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    char* block = static_cast<char*>(allocator.Allocate(4, 16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(allocator.GetPtrSize(block), 4u);
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(block + 16));
    // The statistics stay at 0 while a 4-byte block is live, although its size and ownership are
    // known.
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);

    FillPattern(block, 4, 2);
    char* grown = static_cast<char*>(allocator.Reallocate(block, 1000, 64));
    EXPECT_TRUE(IsAligned(grown, 64));
    // Only the first 4 bytes were written before the move, so only they can be checked in the
    // 1000-byte block.
    EXPECT_TRUE(HasPattern(grown, 4, 2));
    EXPECT_EQ(allocator.GetPtrSize(grown), 1000u);
    EXPECT_TRUE(allocator.TryDeallocate(grown));
    EXPECT_FALSE(allocator.Contains(grown));
}
