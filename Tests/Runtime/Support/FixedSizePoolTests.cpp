// FixedSizePool sizing, block order, reuse, refusals and the pool list.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/FixedSizePool.h"
#include "Tests/Support/LogCapture.h"

// Tests a pool that cuts pages into equal blocks and hands freed blocks out again. Sizes are fixed
// at construction, but no page is taken until the first Allocate. Refused requests return null and
// log an error, which the tests read through a log capture. A registered pool passes to the global
// pool list, which destroys it.
TEST(FixedSizePool, SizesAreRoundedAndAPageIsTakenOnFirstUse)
{
    struct Case
    {
        uint32_t blockSize, pageSize;
        uint32_t expectedBlock, expectedPage, expectedBlocksPerPage;
    };
    // A block of 5 becomes 8 and a page of 100 becomes 4096, which gives 4096 / 8 = 512 blocks.
    // With 24-byte blocks, 170 fit and 16 bytes are left over.
    const Case cases[] = {
        {5, 100, 8, 4096, 512},
        {24, 4096, 24, 4096, 170},
        {16, 4097, 16, 8192, 512},
        {6000, 100, 6000, 8192, 1},  // a page always holds a block
    };
    for (const Case& c : cases)
    {
        FixedSizePool pool("test", c.blockSize, c.pageSize, kMemPoolAllocId);
        EXPECT_EQ(c.expectedBlock, pool.GetBlockSize());
        EXPECT_EQ(c.expectedPage, pool.GetPageSize());
        EXPECT_EQ(c.expectedBlocksPerPage, pool.GetBlocksPerPage());
        EXPECT_EQ(0u, pool.GetPageCount());
    }
}

TEST(FixedSizePool, BlocksComeInAddressOrderAndANewPageWhenFull)
{
    FixedSizePool pool("test", 5, 100, kMemPoolAllocId);
    char* first = static_cast<char*>(pool.Allocate(5));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1u, pool.GetPageCount());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 16);
    // These 511 blocks fill the first page in steps of the rounded size 8, so the next request
    // needs page two.
    for (uint32_t i = 1; i < 512; ++i)
        EXPECT_EQ(first + i * 8, pool.Allocate(8));
    EXPECT_EQ(1u, pool.GetPageCount());
    EXPECT_NE(nullptr, pool.Allocate(1));
    EXPECT_EQ(2u, pool.GetPageCount());
}

TEST(FixedSizePool, FreedBlocksAreReusedLastInFirstOut)
{
    FixedSizePool pool("test", 8, 4096, kMemPoolAllocId);
    void* a = pool.Allocate(8);
    void* b = pool.Allocate(8);
    pool.Deallocate(a);
    pool.Deallocate(b);
    // Freeing null changes nothing: b is still the next block out.
    pool.Deallocate(nullptr);
    EXPECT_EQ(b, pool.Allocate(8));
    EXPECT_EQ(a, pool.Allocate(8));
}

TEST(FixedSizePool, BlockSizesOfAnyWidthKeepTheirLinksIntact)
{
    FixedSizePool pool("test", 12, 4096, kMemPoolAllocId);
    std::set<void*> blocks;
    // Two pages' worth of blocks, all of which must be distinct.
    for (uint32_t i = 0; i < pool.GetBlocksPerPage() * 2; ++i)
    {
        void* block = pool.Allocate(12);
        ASSERT_NE(nullptr, block);
        EXPECT_TRUE(blocks.insert(block).second);
    }
    for (void* block : blocks)
        pool.Deallocate(block);
    // As many requests as blocks were freed, so each must be served from the freed ones.
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(1u, blocks.count(pool.Allocate(12)));
}

TEST(FixedSizePool, RefusalsAreLoggedAndReturnNull)
{
    LogCapture capture;
    FixedSizePool pool("test", 5, 100, kMemPoolAllocId);
    // The limit is the rounded block size: 9 is refused, while 8 would fit a pool asked for 5.
    EXPECT_EQ(nullptr, pool.Allocate(9));
    FixedSizePool unpageable("test", 0xFFFFFFFFu, 100, kMemPoolAllocId);
    // 16 is below the block size, so it is the missing page that refuses it, hence the other
    // message.
    EXPECT_EQ(nullptr, unpageable.Allocate(16));
    ASSERT_EQ(2u, capture.Writes().size());
    EXPECT_EQ("requested larger amount than block size! requested: 9, blocksize: 8\n \n(Filename:  Line: 0)\n\n",
              capture.Writes()[0].text);
    EXPECT_EQ(kConsoleError, capture.Writes()[0].level);
    EXPECT_EQ("out of memory!\n \n(Filename:  Line: 0)\n\n", capture.Writes()[1].text);
    EXPECT_EQ(0u, pool.GetPageCount());
}

TEST(FixedSizePool, RegisteredPoolsBelongToThePoolList)
{
    // The list destroys the pool (and its pages) in the clean-up pass; the
    // leak checker at exit confirms it.
    FixedSizePool* pool = LabelNewObject<FixedSizePool>(kMemPoolAllocId, "registered", 32, 4096, kMemPoolAllocId);
    ASSERT_NE(nullptr, pool->Allocate(32));
    // From here on the list owns the pool, so the test must not delete it. That is why it was made
    // on the heap.
    EXPECT_TRUE(RegisterFixedSizePool(pool));
    EXPECT_FALSE(RegisterFixedSizePool(nullptr));
}
