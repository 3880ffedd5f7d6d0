// Small blocks the default allocator releases are kept per thread by size
// class and handed out again: reused blocks keep their header, size and
// alignment at every class, a block is never kept twice, blocks released past
// a class's capacity or on another thread stay distinct and counted, and
// reallocation across classes leaves blocks that fit their class.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/MoxelDefaultAllocator.h"
#include "Runtime/Memory/ThreadBlockCache.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* pointer);
#endif

namespace
{
// Requests just below, at and above every class edge (header included), up
// to past the largest cached class.
std::vector<size_t> SizesAroundEveryClassEdge()
{
    std::vector<size_t> sizes{0, 1};
    for (size_t edge = ThreadBlockCache::kClassStep; edge <= ThreadBlockCache::kLargestCachedBytes + 32;
         edge += ThreadBlockCache::kClassStep)
    {
        sizes.push_back(edge - 1);
        sizes.push_back(edge);
        sizes.push_back(edge + 1);
    }
    return sizes;
}

void ExpectNothingCounted(const MoxelDefaultAllocator& allocator)
{
    EXPECT_EQ(allocator.GetUsedBytes(), 0u);
    EXPECT_EQ(allocator.GetOverheadBytes(), 0u);
    EXPECT_EQ(allocator.GetReservedBytes(), 0u);
    EXPECT_EQ(allocator.GetAllocationCount(), 0);
}
}

TEST(ThreadBlockCache, ReusedBlocksKeepHeaderSizeAndAlignmentAtEveryClass)
{
    MoxelDefaultAllocator allocator("test");
    for (size_t alignment : {1, 16, 32, 64, 4096})
    {
        const size_t expectedAlignment = std::max<size_t>(alignment, 16);
        for (size_t size : SizesAroundEveryClassEdge())
        {
            // The first round fills the cache, the second takes from it.
            for (int round = 0; round < 2; ++round)
            {
                void* block = allocator.Allocate(size, alignment);
                ASSERT_NE(block, nullptr) << size << " aligned " << alignment;
                EXPECT_TRUE(IsAligned(block, expectedAlignment)) << size << " aligned " << alignment;
                EXPECT_TRUE(allocator.Contains(block));
                EXPECT_EQ(allocator.GetPtrSize(block), size);
                EXPECT_EQ(allocator.GetUsedBytes(), size);
                EXPECT_EQ(allocator.GetOverheadBytes(), expectedAlignment) << size << " aligned " << alignment;
                EXPECT_EQ(allocator.GetAllocationCount(), 1);
                FillPattern(block, size, static_cast<uint8_t>(round));
                EXPECT_TRUE(HasPattern(block, size, static_cast<uint8_t>(round)));
                allocator.Deallocate(block);
                EXPECT_FALSE(allocator.Contains(block)) << size << " aligned " << alignment;
            }
        }
    }
    ExpectNothingCounted(allocator);
    EXPECT_EQ(allocator.GetPeakUsedBytes(), ThreadBlockCache::kLargestCachedBytes + 33);
}

TEST(ThreadBlockCache, ASecondReleaseIsRefusedAndTheBlockIsNotKeptTwice)
{
    MoxelDefaultAllocator allocator("test");
    void* block = allocator.Allocate(48, 16);
    // Nothing may allocate between the releases: the kept block would be
    // handed out again at once.
    testing::internal::CaptureStdout();
    allocator.Deallocate(block);
    allocator.Deallocate(block);
    const bool releasedAgain = allocator.TryDeallocate(block);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(releasedAgain);
    EXPECT_NE(log.find("was not allocated here"), std::string::npos);

    void* first = allocator.Allocate(48, 16);
    void* second = allocator.Allocate(48, 16);
    EXPECT_NE(first, second);
    FillPattern(first, 48, 1);
    FillPattern(second, 48, 2);
    EXPECT_TRUE(HasPattern(first, 48, 1));
    allocator.Deallocate(first);
    allocator.Deallocate(second);
    ExpectNothingCounted(allocator);
}

TEST(ThreadBlockCache, BlocksReleasedPastAClassesCapacityStayDistinctWhenTakenAgain)
{
    constexpr size_t kBlocks = ThreadBlockCache::kBlocksPerClass * 3;
    constexpr size_t kSize = 40;
    MoxelDefaultAllocator allocator("test");
    std::vector<void*> blocks(kBlocks);
    for (int round = 0; round < 2; ++round)
    {
        for (size_t index = 0; index < kBlocks; ++index)
        {
            blocks[index] = allocator.Allocate(kSize, 16);
            FillPattern(blocks[index], kSize, static_cast<uint8_t>(index));
        }
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), kBlocks);
        EXPECT_EQ(allocator.GetAllocationCount(), int32_t(kBlocks));
        for (size_t index = 0; index < kBlocks; ++index)
        {
            EXPECT_TRUE(HasPattern(blocks[index], kSize, static_cast<uint8_t>(index))) << index;
            allocator.Deallocate(blocks[index]);
        }
    }
    ExpectNothingCounted(allocator);
}

TEST(ThreadBlockCache, ReallocationAcrossClassesKeepsDataAndLeavesBlocksThatFitTheirClass)
{
    const std::vector<std::vector<size_t>> chains = {
        {20, 300, 20},
        {1, 495, 496, 497, 5000, 40},
        {500, 16, 600, 100},
        {0, 17, 33, 49},
    };
    MoxelDefaultAllocator allocator("test");
    for (const std::vector<size_t>& chain : chains)
    {
        void* block = allocator.Allocate(chain.front(), 16);
        FillPattern(block, chain.front(), 9);
        for (size_t step = 1; step < chain.size(); ++step)
        {
            block = allocator.Reallocate(block, chain[step], 16);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(HasPattern(block, std::min(chain[step - 1], chain[step]), 9))
                << chain[step - 1] << "->" << chain[step];
            EXPECT_EQ(allocator.GetPtrSize(block), chain[step]);
            EXPECT_EQ(allocator.GetUsedBytes(), chain[step]);
            FillPattern(block, chain[step], 9);
        }
        allocator.Deallocate(block);
        // The released block is kept under the last size's class; the
        // largest request of that class writes every byte of it.
        const size_t header = MoxelDefaultAllocator::kBlockOverheadBytes;
        const size_t largest = ThreadBlockCache::ClassBytes(chain.back() + header) - header;
        void* reused = allocator.Allocate(largest, 16);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' heap knows the true size of the block underneath.
        EXPECT_GE(__sanitizer_get_allocated_size(static_cast<char*>(reused) - header), largest + header)
            << "after " << chain.back();
#endif
        FillPattern(reused, largest, 4);
        EXPECT_TRUE(HasPattern(reused, largest, 4));
        allocator.Deallocate(reused);
    }
    ExpectNothingCounted(allocator);
}

// Whichever thread releases a block keeps it: a thread that releases blocks
// another thread took, then takes and releases its own, must leave exact
// figures and give every kept block back when it ends (the leak checker sees
// any it keeps).
TEST(ThreadBlockCache, BlocksReleasedOnAnotherThreadAreReusedThereAndCountedExactly)
{
    constexpr int kBlocks = 100;
    constexpr size_t kSize = 24;
    MoxelDefaultAllocator allocator("test");
    std::vector<void*> taken;
    std::thread producer([&] {
        for (int index = 0; index < kBlocks; ++index)
        {
            taken.push_back(allocator.Allocate(kSize, 16));
            FillPattern(taken.back(), kSize, static_cast<uint8_t>(index));
        }
    });
    producer.join();

    std::thread consumer([&] {
        for (int index = 0; index < kBlocks; ++index)
        {
            EXPECT_TRUE(HasPattern(taken[index], kSize, static_cast<uint8_t>(index)));
            EXPECT_TRUE(allocator.TryDeallocate(taken[index]));
        }
        std::vector<void*> own;
        for (int index = 0; index < kBlocks; ++index)
        {
            own.push_back(allocator.Allocate(kSize, 16));
            FillPattern(own.back(), kSize, static_cast<uint8_t>(index + 1));
        }
        EXPECT_EQ(std::set<void*>(own.begin(), own.end()).size(), size_t(kBlocks));
        EXPECT_EQ(allocator.GetAllocationCount(), kBlocks);
        for (int index = 0; index < kBlocks; ++index)
        {
            EXPECT_TRUE(HasPattern(own[index], kSize, static_cast<uint8_t>(index + 1)));
            allocator.Deallocate(own[index]);
        }
    });
    consumer.join();
    ExpectNothingCounted(allocator);
    EXPECT_EQ(allocator.GetPeakUsedBytes(), kBlocks * kSize);
}

TEST(ThreadBlockCache, KeptBlocksArePoisonedPastTheirFirstSixteenBytes)
{
#if defined(__SANITIZE_ADDRESS__)
    MoxelDefaultAllocator allocator("test");
    char* block = static_cast<char*>(allocator.Allocate(40, 16));
    EXPECT_FALSE(__asan_address_is_poisoned(block + 39));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 40)) << "bytes past the request in the class's block";

    allocator.Deallocate(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block)) << "a released block's payload";
    EXPECT_FALSE(__asan_address_is_poisoned(block - 8)) << "its header stays readable for the ownership check";

    char* again = static_cast<char*>(allocator.Allocate(40, 16));
    EXPECT_FALSE(__asan_address_is_poisoned(again));
    EXPECT_FALSE(__asan_address_is_poisoned(again + 39));
    EXPECT_TRUE(__asan_address_is_poisoned(again + 40));
    allocator.Deallocate(again);
#else
    GTEST_SKIP() << "poisoning is done only under the address sanitizer";
#endif
}
