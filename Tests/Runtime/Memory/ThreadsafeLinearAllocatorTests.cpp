// ThreadsafeLinearAllocator: block filling and switching, overflow mode and
// its end, block headers, exact ownership, and concurrent use with block
// reuse (each thread checks its blocks for foreign writes).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

namespace
{
// Reads the 32-bit word that starts 8 bytes in front of a user pointer. The tests take bit 0 as
// the overflow flag and bits 1 to 8 as the block index, so a value whose low nine bits are 0x002
// means block 1, not overflow. The pointer must come from this allocator, and memcpy keeps the
// read free of aliasing and alignment rules.
uint32_t InfoOf(const void* pointer)
{
    uint32_t info;
    memcpy(&info, static_cast<const char*>(pointer) - 8, sizeof(info));
    return info;
}

// The guard is the word directly in front of the user bytes: 0xCACEF00D while the allocation is
// live, 0xCDCDCDCD once it is released. Reading it after a release works for memory inside the
// allocator's blocks, which stays reserved; an overflow allocation has no such promise.
uint32_t GuardOf(const void* pointer)
{
    uint32_t guard;
    memcpy(&guard, static_cast<const char*>(pointer) - 4, sizeof(guard));
    return guard;
}
}

TEST(ThreadsafeLinearAllocator, RequestsTooBigForABlockOverflow)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    // 32 bytes of the block are set aside at this alignment, so 4064 is the largest request that
    // still fits and 4065 is the first to overflow. A second block is still available, so it is
    // the size and not a shortage of blocks that decides.
    void* fits = allocator.Allocate(4096 - 32, 16);
    void* overflow = allocator.Allocate(4096 - 31, 16);
    EXPECT_EQ(InfoOf(fits) & 1, 0u);
    EXPECT_EQ(InfoOf(overflow) & 1, 1u);
    EXPECT_EQ(allocator.GetOverflowCount(), 1u);
    EXPECT_TRUE(allocator.Contains(overflow));
    EXPECT_EQ(allocator.GetPtrSize(overflow), 4096u - 31);
    // The overflow count follows live overflow allocations, not the total ever made, so it drops
    // back here.
    allocator.Deallocate(overflow);
    EXPECT_EQ(allocator.GetOverflowCount(), 0u);
    allocator.Deallocate(fits);
}

TEST(ThreadsafeLinearAllocator, HeaderRecordsSizeAndGuardMarksRelease)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    void* block = allocator.Allocate(100, 64);
    EXPECT_TRUE(IsAligned(block, 64));
    EXPECT_EQ(allocator.GetPtrSize(block), 100u);
    EXPECT_EQ(GuardOf(block), 0xCACEF00Du);
    // 0x1FF covers the flag in bit 0 and the eight index bits above it; zero in all nine means
    // block 0 without overflow.
    EXPECT_EQ(InfoOf(block) & 0x1FF, 0u) << "block 0, not overflow";
    allocator.Deallocate(block);
    EXPECT_EQ(GuardOf(block), 0xCDCDCDCDu);

    // Capturing starts after the first release, so the text found below can only come from the
    // second one. A double release is reported on stdout and execution goes on.
    testing::internal::CaptureStdout();
    allocator.Deallocate(block);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("released twice"), std::string::npos);
}

TEST(ThreadsafeLinearAllocator, OverflowModeEndsWhenABlockEmpties)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    std::vector<void*> blocks[2];
    void* overflow = nullptr;
    // At most four 1000-byte allocations fit in 4096 bytes, so the two blocks hold eight at the
    // very most and the ninth has to overflow. Sorting the pointers by block index lets the test
    // empty one chosen block later.
    while (overflow == nullptr)
    {
        void* block = allocator.Allocate(1000, 16);
        const uint32_t info = InfoOf(block);
        if (info & 1)
            overflow = block;
        else
            blocks[(info >> 1) & 0xFF].push_back(block);
    }
    // -1 means that the calling thread has no block to fill, which is the state overflow mode
    // leaves it in. The reserved size counts the two blocks, 2 x 4096, and not the overflow
    // allocation.
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), -1);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetReservedBytes(), 8192u);
    EXPECT_GT(allocator.GetUsedBytes(), 6000u);

    // Block 0 and the overflow allocation stay live, so emptying block 1 is the one event that can
    // end overflow mode. The release itself makes block 1 current, before any new allocation asks
    // for it.
    for (void* block : blocks[1])
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 1);
    void* reused = allocator.Allocate(1000, 16);
    EXPECT_EQ((InfoOf(reused) >> 1) & 0xFF, 1u);

    allocator.Deallocate(reused);
    allocator.Deallocate(overflow);
    for (void* block : blocks[0])
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
}

TEST(ThreadsafeLinearAllocator, ReallocationKeepsFittingBlocksAndMovesOthers)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    void* block = allocator.Allocate(200, 16);
    FillPattern(block, 200, 6);
    // Shrinking hands back the same pointer, while 300 bytes exceed the 200 first given and force
    // a move.
    EXPECT_EQ(allocator.Reallocate(block, 100, 16), block);
    void* moved = allocator.Reallocate(block, 300, 16);
    EXPECT_NE(moved, block);
    // All 200 bytes are compared although the last size asked for was 100, so the move must copy
    // the first size and not just the shrunken one.
    EXPECT_TRUE(HasPattern(moved, 200, 6));
    // The move releases the old allocation itself; the caller must free the new pointer and leave
    // the old one alone.
    EXPECT_EQ(GuardOf(block), 0xCDCDCDCDu);
    allocator.Deallocate(moved);
}

TEST(ThreadsafeLinearAllocator, ContainsOnlyItsBlocksAndItsOwnOverflowBlocks)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    // 10000 bytes can't fit a 4096-byte block, so this overflows at once. The foreign allocation
    // has the same size and alignment, which leaves nothing but real ownership to tell the two
    // apart.
    void* overflow = allocator.Allocate(10000, 16);
    void* foreign = LabelAlloc(10000, 16, kMemDefault);
    EXPECT_TRUE(allocator.Contains(overflow));
    EXPECT_FALSE(allocator.Contains(foreign)) << "a TempOverflow-label block that is not one of ours";
    LabelFree(foreign, kMemDefault);
    allocator.Deallocate(overflow);
    // Ownership of an overflow allocation ends with its release, not with the allocator.
    EXPECT_FALSE(allocator.Contains(overflow));
}

TEST(ThreadsafeLinearAllocator, ConcurrentUseNeverHandsOutOverlappingBlocks)
{
    // Small blocks force constant switching and reuse while others bump.
    ThreadsafeLinearAllocator allocator(2048, 3, "test");
    // Eight threads share three blocks, so some of them have to overflow at times, and both paths
    // run side by side.
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            // Seeding by thread number gives each thread the same sizes on every run; the
            // interleaving still varies.
            std::mt19937 random(thread);
            void* held[4] = {};
            size_t sizes[4] = {};
            for (int round = 0; round < kRounds; ++round)
            {
                // The slots are used in turn, so an allocation lives for four rounds while the
                // other threads write to theirs.
                const int slot = round % 4;
                if (held[slot] != nullptr)
                {
                    // The seed differs for each thread and slot and runs from 0 to 7 x 31 + 3 =
                    // 220, so the cast to a byte loses nothing and two live allocations never
                    // share a pattern. Checking right before the release covers the allocation's
                    // whole life.
                    if (!HasPattern(held[slot], sizes[slot], static_cast<uint8_t>(thread * 31 + slot)))
                        corrupted.fetch_add(1);
                    allocator.Deallocate(held[slot]);
                }
                // Sizes run from 16 to 415, so four held allocations take at most 1660 bytes of a
                // 2048-byte block, headers aside.
                sizes[slot] = 16 + random() % 400;
                held[slot] = allocator.Allocate(sizes[slot], 16);
                FillPattern(held[slot], sizes[slot], static_cast<uint8_t>(thread * 31 + slot));
            }
            // After the last round all four slots are filled, so none of these pointers is null.
            for (void* block : held)
                allocator.Deallocate(block);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    // Overflow may well have happened on the way; zero here means that each overflow allocation
    // was released again.
    EXPECT_EQ(allocator.GetOverflowCount(), 0u);
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
}

// Each thread fills a block of its own; a thread that ends gives its block
// back, so threads one after another never run out of the two blocks.
TEST(ThreadsafeLinearAllocator, BlocksOfEndedThreadsAreTakenByLaterThreads)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    // Six threads need six blocks if none is given back, so the third round would already
    // overflow.
    for (int round = 0; round < 6; ++round)
    {
        std::thread thread([&] {
            void* block = allocator.Allocate(100, 16);
            EXPECT_EQ(InfoOf(block) & 1, 0u) << "round " << round;
            // The current block belongs to the calling thread, so it has to be asked for inside
            // the thread.
            EXPECT_GE(allocator.GetCurrentBlockIndex(), 0);
            allocator.Deallocate(block);
        });
        // Joining in each round makes the thread's end, and the return of its block, come before
        // the next thread starts.
        thread.join();
    }
    EXPECT_EQ(allocator.GetOverflowCount(), 0u);
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
}

// Releases by other threads while the owner keeps the block, then the owner
// gives it up: the block is free only once both have happened.
TEST(ThreadsafeLinearAllocator, ABlockReleasedElsewhereIsFreeOnceItsOwnerGivesItUp)
{
    // With a single block, a failure to free it shows at once as an overflow.
    ThreadsafeLinearAllocator allocator(4096, 1, "test");
    std::vector<void*> blocks;
    std::thread owner([&] {
        for (int index = 0; index < 4; ++index)
            blocks.push_back(allocator.Allocate(100, 16));
    });
    // The join orders the owner's writes to the vector before the reads below, so the vector needs
    // no lock.
    owner.join();
    // Four allocations of 100 bytes make 400, and their headers push the count above that.
    EXPECT_GT(allocator.GetUsedBytes(), 400u) << "live until released, though the owner ended";

    std::thread releaser([&] {
        for (void* block : blocks)
            allocator.Deallocate(block);
    });
    releaser.join();
    // The owner has ended and the last allocation is gone, so both conditions for a free block are
    // met.
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    void* again = allocator.Allocate(100, 16);
    EXPECT_EQ(InfoOf(again) & 1, 0u) << "the only block is free again";
    allocator.Deallocate(again);

    // The owner still holds the block: a release elsewhere must not free it.
    void* held = allocator.Allocate(100, 16);
    // This thread releases the last live allocation, yet the main thread still owns the only
    // block, so the next request here has to overflow.
    std::thread other([&] {
        allocator.Deallocate(held);
        void* overflow = allocator.Allocate(100, 16);
        EXPECT_EQ(InfoOf(overflow) & 1, 1u) << "owned by the main thread";
        allocator.Deallocate(overflow);
    });
    other.join();
    // Gives up the calling thread's block without ending the thread. It must run on the main
    // thread, because that is the owner.
    allocator.ThreadCleanup();
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), -1);
    std::thread taker([&] {
        void* block = allocator.Allocate(100, 16);
        EXPECT_EQ(InfoOf(block) & 1, 0u) << "given up, so free";
        allocator.Deallocate(block);
    });
    taker.join();
}

TEST(ThreadsafeLinearAllocator, AnOwnerThatReleasesEverythingStartsItsBlockOver)
{
    ThreadsafeLinearAllocator allocator(4096, 2, "test");
    // One round takes 1000 bytes plus headers, so without a restart the 4096-byte block would be
    // full after four rounds. The hundred rounds fit because the block starts over once both
    // allocations are released.
    for (int round = 0; round < 100; ++round)
    {
        void* first = allocator.Allocate(500, 16);
        void* second = allocator.Allocate(500, 16);
        allocator.Deallocate(second);
        allocator.Deallocate(first);
    }
    EXPECT_EQ(allocator.GetCurrentBlockIndex(), 0);
    // The limit is two blocks, but the second is made only on demand and was never needed.
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
}

// A thread keeps its slot of an allocator after the allocator is gone; the
// slot must never reach the dead allocator, nor be mistaken for a new one.
TEST(ThreadsafeLinearAllocator, SlotsOfDestroyedAllocatorsAreLeftAlone)
{
    // Each round destroys an allocator and makes a like one, which may land at the same address.
    // An address alone therefore can't tell a thread's old slot from a current one.
    for (int round = 0; round < 8; ++round)
    {
        auto allocator = std::make_unique<ThreadsafeLinearAllocator>(4096, 1, "test");
        void* block = allocator->Allocate(100, 16);
        EXPECT_EQ(InfoOf(block) & 1, 0u) << "round " << round;
        // A fresh allocator starts with block 0, whatever this thread's slot held for the
        // allocator before it.
        EXPECT_EQ(allocator->GetCurrentBlockIndex(), 0);
        allocator->Deallocate(block);
    }
}
