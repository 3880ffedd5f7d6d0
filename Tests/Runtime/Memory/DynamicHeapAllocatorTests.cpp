// DynamicHeapAllocator: request rounding, pools that live exactly as long as
// their blocks, large blocks, reallocation and ownership.
#include <gtest/gtest.h>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/MoxelDefaultAllocator.h"
#include "Runtime/Memory/TlsfHeap.h"

namespace
{
constexpr size_t kBlockSize = 1048576;

// googletest builds a new fixture for each test, so every test starts with a heap that has no
// pools and can compare reserved, used and overhead bytes as absolute figures.
class DynamicHeapAllocatorTest : public testing::Test
{
protected:
    DynamicHeapAllocator m_Heap{kBlockSize, 0, true, "ALLOC_TEST"};
};
}

TEST(DynamicHeapAllocatorRounding, UsesAtMost32StepsPerPowerOfTwo)
{
    // Small sizes go up in steps of 16; larger ones in 1/32 of the power of two below them. 4000
    // lies above 2048, so the step is 64 and the result 63 * 64 = 4032; 70000 lies above 65536, so
    // the step is 2048 and the result 35 * 2048 = 71680.
    const std::pair<size_t, size_t> cases[] = {{1, 16},       {33, 48},       {100, 112},     {1000, 1008},
                                               {4000, 4032}, {70000, 71680}, {262143, 262144}};
    for (const auto& [size, rounded] : cases)
        EXPECT_EQ(DynamicHeapAllocator::RoundPoolRequest(size, 16), rounded) << size;
}

TEST_F(DynamicHeapAllocatorTest, FirstRequestCreatesAPoolAndLastReleaseReturnsIt)
{
    void* block = m_Heap.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_Heap.GetReservedBytes(), kBlockSize);
    // Used bytes follow the size of the TLSF block, not the 100 bytes asked for; that block holds
    // at least the rounded request of 112.
    EXPECT_EQ(m_Heap.GetUsedBytes(), tlsf_block_size(block));
    EXPECT_GE(tlsf_block_size(block), 112u);
    EXPECT_EQ(m_Heap.GetAllocationCount(), 1);
    EXPECT_TRUE(m_Heap.Contains(block));
    EXPECT_TRUE(m_Heap.CheckIntegrity());

    m_Heap.Deallocate(block);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 0u);
    EXPECT_EQ(m_Heap.GetUsedBytes(), 0u);
    EXPECT_EQ(m_Heap.GetAllocationCount(), 0);
    EXPECT_FALSE(m_Heap.Contains(block));
}

TEST_F(DynamicHeapAllocatorTest, QuarterBlockComesFromTheFrontPoolWhenItHasRoom)
{
    // This allocation has to come first: it creates the pool that the quarter-size request can
    // then use. Without it the same request becomes a large block.
    void* small = m_Heap.Allocate(100, 16);
    void* quarter = m_Heap.Allocate(262144, 16);
    EXPECT_EQ(m_Heap.GetReservedBytes(), kBlockSize) << "served by the existing pool";
    EXPECT_EQ(m_Heap.GetOverheadBytes(), 0u);
    m_Heap.Deallocate(quarter);
    m_Heap.Deallocate(small);
}

TEST_F(DynamicHeapAllocatorTest, QuarterBlockWithoutAPoolBecomesALargeBlock)
{
    void* quarter = m_Heap.Allocate(262144, 16);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 262144u);
    EXPECT_EQ(m_Heap.GetUsedBytes(), 262144u);
    EXPECT_EQ(m_Heap.GetOverheadBytes(), 15u + 8u);
    EXPECT_EQ(m_Heap.GetPtrSize(quarter), 262144u);
    EXPECT_TRUE(m_Heap.Contains(quarter));
    // A large block is recognised only by its exact start, so an address 16 bytes into it is not
    // contained.
    EXPECT_FALSE(m_Heap.Contains(static_cast<char*>(quarter) + 16));

    // 262143 would round up to 262144, yet it still gets a pool: the quarter limit applies to the
    // size before rounding.
    void* justBelow = m_Heap.Allocate(262143, 16);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 262144u + kBlockSize) << "a new pool";

    m_Heap.Deallocate(quarter);
    m_Heap.Deallocate(justBelow);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 0u);
    EXPECT_EQ(m_Heap.GetOverheadBytes(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, ReallocationKeepsDataAcrossPoolsAndLargeBlocks)
{
    char* block = static_cast<char*>(m_Heap.Allocate(100, 16));
    FillPattern(block, 100, 4);
    char* inPool = static_cast<char*>(m_Heap.Reallocate(block, 5000, 16));
    EXPECT_TRUE(HasPattern(inPool, 100, 4));
    EXPECT_EQ(m_Heap.GetUsedBytes(), tlsf_block_size(inPool));

    // Twice the pool size cannot fit a pool, so the data moves to a large block. The old block was
    // the last in its pool, which is why only the large block's bytes stay reserved.
    char* large = static_cast<char*>(m_Heap.Reallocate(inPool, 2 * kBlockSize, 64));
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(IsAligned(large, 64));
    EXPECT_TRUE(HasPattern(large, 100, 4));
    EXPECT_EQ(m_Heap.GetReservedBytes(), 2 * kBlockSize) << "the emptied pool went back";

    // Shrinking keeps only the first 50 bytes of the pattern, so no more than that is compared.
    char* back = static_cast<char*>(m_Heap.Reallocate(large, 50, 16));
    EXPECT_TRUE(HasPattern(back, 50, 4));
    EXPECT_EQ(m_Heap.GetAllocationCount(), 1);

    // A new size of 0 releases the block and returns null, here as the normal result and not as a
    // failure.
    EXPECT_EQ(m_Heap.Reallocate(back, 0, 16), nullptr);
    EXPECT_EQ(m_Heap.GetAllocationCount(), 0);
    EXPECT_EQ(m_Heap.GetReservedBytes(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, RefusesBlocksItDidNotHandOut)
{
    MoxelDefaultAllocator other("other");
    void* foreign = other.Allocate(64, 16);
    FillPattern(foreign, 64, 8);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_Heap.TryDeallocate(foreign));
    // Null here means refusal: the foreign block is neither moved nor released, so its pattern
    // survives and its owner can still free it below.
    EXPECT_EQ(m_Heap.Reallocate(foreign, 128, 16), nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ALLOC_TEST: block"), std::string::npos);
    EXPECT_TRUE(HasPattern(foreign, 64, 8));
    EXPECT_FALSE(m_Heap.Contains(foreign));
    EXPECT_EQ(m_Heap.GetPtrSize(foreign), 0u);
    other.Deallocate(foreign);
}

TEST_F(DynamicHeapAllocatorTest, UnservableLargeRequestPrintsAndFails)
{
    testing::internal::CaptureStdout();
    // A large block at alignment 16 adds 23 bytes of overhead, and SIZE_MAX - 8 + 23 wraps round
    // to 14. The request must fail instead of reserving that tiny sum.
    EXPECT_EQ(m_Heap.Allocate(SIZE_MAX - 8, 16), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "DynamicHeapAllocator out of memory - Could not get memory for large allocation");
}

TEST(DynamicHeapAllocator, DestructionReturnsPoolsAndLargeBlocks)
{
    // LeakSanitizer checks that nothing outlives the allocator.
    DynamicHeapAllocator heap(65536, 0, false, "ALLOC_TEST");
    EXPECT_NE(heap.Allocate(100, 16), nullptr);
    // 100000 bytes exceed the whole 65536-byte pool size, so this is a large block beside the pool
    // made above. Both stay live on purpose, leaving their release to the destructor.
    EXPECT_NE(heap.Allocate(100000, 16), nullptr);
}

TEST(DynamicHeapAllocator, SplitSizeSeparatesSmallAndLargePoolRequests)
{
    DynamicHeapAllocator heap(65536, 256, true, "ALLOC_TEST");
    // 64 is below the split of 256 and 1000 above it, while both are far below the 16384-byte
    // quarter limit. Each therefore opens a pool in its own list, and releasing one block returns
    // only that pool.
    void* small = heap.Allocate(64, 16);
    void* big = heap.Allocate(1000, 16);
    EXPECT_EQ(heap.GetReservedBytes(), 2u * 65536u) << "one pool per list";
    heap.Deallocate(small);
    EXPECT_EQ(heap.GetReservedBytes(), 65536u);
    heap.Deallocate(big);
    EXPECT_TRUE(heap.CheckIntegrity());
}
