// The TLSF heap: pool creation limits, block layout, splitting and merging,
// in-place and moving reallocation, the walk and the consistency check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "MemoryTestSupport.h"
#include "Runtime/Memory/TlsfHeap.h"

namespace
{
// One call of the walker, kept so that a test can look at the pool's layout after the walk.
struct WalkedBlock
{
    void* block;
    size_t size;
    bool used;
};

// Has the signature that tlsf_walk_heap calls back. The user data must be the address of a vector
// of WalkedBlock, as Walk passes it; the cast checks nothing.
void RecordBlock(void* block, size_t size, bool used, void* userData)
{
    static_cast<std::vector<WalkedBlock>*>(userData)->push_back({block, size, used});
}

// Returns a snapshot in pool order, so element 0 is the first block of the pool. It goes stale
// with the next allocation or release, and tests walk again after a change.
std::vector<WalkedBlock> Walk(TlsfHeap heap)
{
    std::vector<WalkedBlock> blocks;
    tlsf_walk_heap(heap, RecordBlock, &blocks);
    return blocks;
}

// Owns the memory that the heap lives in, so a heap handle is good for as long as the fixture. A
// second Create in one test would replace the region under the first heap; each test therefore
// creates one.
class TlsfHeapTest : public testing::Test
{
protected:
    TlsfHeap Create(size_t bytes)
    {
        m_Region = MakeSystemBuffer(bytes);
        return tlsf_create(m_Region.get(), bytes);
    }
    unsigned char* Region() { return m_Region.get(); }

private:
    SystemBuffer m_Region;
};
}

TEST_F(TlsfHeapTest, RegionBelowMinimumIsRefusedWithMessage)
{
    testing::internal::CaptureStdout();
    // 6575 is one byte below the minimum, so this and the next test pin the limit from both sides.
    EXPECT_EQ(Create(6575), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "tlsf_create: Pool size must be at least 6576 bytes.\n");
}

TEST_F(TlsfHeapTest, MinimumRegionHoldsOneFreeBlockOf24Bytes)
{
    // The heap keeps 6552 bytes for itself, which leaves 6576 - 6552 = 24 bytes, the smallest
    // block it handles.
    TlsfHeap heap = Create(6576);
    ASSERT_NE(heap, nullptr);
    const std::vector<WalkedBlock> blocks = Walk(heap);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, 24u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, SmallPoolServesOneUnsplitBlockAtItsStart)
{
    // 6600 - 6552 leaves a block of 48 bytes. Splitting it would take 24 bytes for the request, 8
    // for another header and 24 for the remainder, 56 in all, so the 1-byte request gets the whole
    // block and the second request finds nothing.
    TlsfHeap heap = Create(6600);
    ASSERT_NE(heap, nullptr);
    void* block = tlsf_memalign(heap, 8, 1);
    // The block runs from offset 6544 to 6592, and the last 8 bytes of the region lie behind it.
    EXPECT_EQ(block, Region() + 6544);
    EXPECT_EQ(tlsf_block_size(block), 48u);
    EXPECT_EQ(tlsf_memalign(heap, 8, 1), nullptr);
    EXPECT_EQ(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, InvalidSizesAreRefusedForEveryAlignment)
{
    TlsfHeap heap = Create(65536);
    // The padding for a larger alignment must not turn an empty or oversized request into one that
    // looks valid, so both are tried with small and large alignments.
    for (size_t alignment : {1, 8, 16, 64, 4096})
    {
        EXPECT_EQ(tlsf_memalign(heap, alignment, 0), nullptr) << alignment;
        EXPECT_EQ(tlsf_memalign(heap, alignment, size_t(1) << 32), nullptr) << alignment;
    }
    EXPECT_EQ(tlsf_block_size(nullptr), 0u);
}

TEST_F(TlsfHeapTest, FreshHeapWalksAsOneFreeBlockOfThePoolSize)
{
    TlsfHeap heap = Create(65536);
    const std::vector<WalkedBlock> blocks = Walk(heap);
    ASSERT_EQ(blocks.size(), 1u);
    // 65536 - 6552 = 58984 bytes, the same fixed cost as for the smallest pool.
    EXPECT_EQ(blocks[0].size, 65536u - 6552u);
    EXPECT_FALSE(blocks[0].used);
}

TEST_F(TlsfHeapTest, FreeingNeighboursMergesThemAndFreeingAllRestoresThePool)
{
    TlsfHeap heap = Create(65536);
    // The three are cut from the front of one free block, so they lie next to each other in this
    // order. The third stays in use for now and keeps the first two from merging with the rest of
    // the pool.
    void* first = tlsf_memalign(heap, 8, 100);
    void* second = tlsf_memalign(heap, 8, 200);
    void* third = tlsf_memalign(heap, 8, 300);
    // The sizes are read back because the heap rounds requests up, and before the release because
    // merging changes them.
    const size_t firstSize = tlsf_block_size(first);
    const size_t secondSize = tlsf_block_size(second);

    tlsf_free(heap, first);
    tlsf_free(heap, second);
    std::vector<WalkedBlock> blocks = Walk(heap);
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_FALSE(blocks[0].used);
    // The merged block also gains the 8-byte header of the second one: sizes of 104 and 200, for
    // example, would give 312.
    EXPECT_EQ(blocks[0].size, firstSize + secondSize + 8);
    EXPECT_EQ(tlsf_check(heap), 0);

    // The third block now has a free neighbour on each side, so this one release has to merge in
    // both directions.
    tlsf_free(heap, third);
    blocks = Walk(heap);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, 65536u - 6552u);
    EXPECT_EQ(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, AlignedAllocationsAreAlignedAndDisjoint)
{
    TlsfHeap heap = Create(1 << 20);
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t alignment : {8, 16, 32, 64, 128, 4096})
    {
        for (size_t size : {1, 24, 100, 1000, 5000})
        {
            void* block = tlsf_memalign(heap, alignment, size);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(IsAligned(block, alignment)) << alignment << " " << size;
            EXPECT_GE(tlsf_block_size(block), size);
            // The seed is the number of blocks so far, which becomes this block's index once it is
            // stored. The loop below can rebuild the pattern from the index alone.
            FillPattern(block, size, static_cast<uint8_t>(blocks.size()));
            blocks.emplace_back(block, size);
        }
    }
    // Checked after all 30 blocks are written, so an overlap with a later block shows up as a
    // damaged earlier one.
    for (size_t index = 0; index < blocks.size(); ++index)
        EXPECT_TRUE(HasPattern(blocks[index].first, blocks[index].second, static_cast<uint8_t>(index)));
    EXPECT_EQ(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, ReallocationKeepsOrMovesTheBlockAsRoomAllows)
{
    TlsfHeap heap = Create(65536);
    void* block = tlsf_memalign(heap, 16, 400);
    FillPattern(block, 400, 3);

    // Shrinking stays in place and returns the tail to the free space behind the block, which the
    // growth below then takes back.
    void* shrunk = tlsf_realloc(heap, block, 16, 200);
    EXPECT_EQ(shrunk, block);
    EXPECT_TRUE(HasPattern(shrunk, 200, 3));

    void* grown = tlsf_realloc(heap, shrunk, 16, 800);
    EXPECT_EQ(grown, block) << "the free neighbour takes the growth";
    // Only the first 200 bytes are promised after the shrink, so the check stops there.
    EXPECT_TRUE(HasPattern(grown, 200, 3));

    // Takes the free space right behind the block, so that growing to 4000 bytes has no room in
    // place.
    void* neighbour = tlsf_memalign(heap, 16, 100);
    void* moved = tlsf_realloc(heap, grown, 16, 4000);
    EXPECT_NE(moved, grown);
    EXPECT_TRUE(IsAligned(moved, 16));
    EXPECT_TRUE(HasPattern(moved, 200, 3));

    // 100 bytes would fit where the block is, so the new alignment is the one reason to move.
    void* realigned = tlsf_realloc(heap, moved, 4096, 100);
    EXPECT_NE(realigned, moved) << "a block off the new alignment always moves";
    EXPECT_TRUE(IsAligned(realigned, 4096));
    EXPECT_TRUE(HasPattern(realigned, 100, 3));

    // A size of 0 releases the block and returns null, so the pointer must not be freed again.
    EXPECT_EQ(tlsf_realloc(heap, realigned, 16, 0), nullptr);
    tlsf_free(heap, neighbour);
    // A single block is left only if each move released its old block as well.
    EXPECT_EQ(Walk(heap).size(), 1u);
    EXPECT_EQ(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, FailedReallocationLeavesTheBlockUnchanged)
{
    TlsfHeap heap = Create(16384);
    void* block = tlsf_memalign(heap, 8, 1000);
    void* neighbour = tlsf_memalign(heap, 8, 100);
    FillPattern(block, 1000, 9);
    // 60000 bytes exceed the whole 16384-byte region, so failure is certain. The old block must
    // stay allocated and untouched, since the caller still owns it.
    EXPECT_EQ(tlsf_realloc(heap, block, 8, 60000), nullptr);
    EXPECT_TRUE(HasPattern(block, 1000, 9));
    EXPECT_EQ(tlsf_realloc(heap, nullptr, 8, 64) != nullptr, true) << "a null pointer allocates";
    tlsf_free(heap, neighbour);
    EXPECT_EQ(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, RandomWorkloadStaysConsistent)
{
    TlsfHeap heap = Create(1 << 20);
    // The fixed seed repeats the same sequence of steps on each run, so a failure can be
    // reproduced.
    std::mt19937 random(12345);
    std::vector<std::pair<void*, size_t>> live;
    for (int step = 0; step < 4000; ++step)
    {
        // 0 allocates, 1 frees and 2 reallocates. An empty list always allocates, which also keeps
        // the modulo by live.size() below from dividing by zero.
        const unsigned action = random() % 3;
        if (action == 0 || live.empty())
        {
            const size_t size = 1 + random() % 3000;
            // Shifting 8 by 0 to 4 gives alignments from 8 to 128.
            const size_t alignment = size_t(8) << (random() % 5);
            void* block = tlsf_memalign(heap, alignment, size);
            // A full heap is a valid outcome here, so null is skipped and not counted as a
            // failure.
            if (block != nullptr)
            {
                // The seed is the low byte of the size, 44 for a size of 300, so the stored size
                // is enough to check the block later.
                FillPattern(block, size, static_cast<uint8_t>(size));
                live.emplace_back(block, size);
            }
        }
        else
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(HasPattern(live[index].first, live[index].second, static_cast<uint8_t>(live[index].second)));
            if (action == 1)
            {
                tlsf_free(heap, live[index].first);
                live.erase(live.begin() + index);
            }
            else
            {
                const size_t size = 1 + random() % 3000;
                void* resized = tlsf_realloc(heap, live[index].first, 16, size);
                // The size is at least 1, so null can only mean that there was no room. The old
                // block and its pattern then stay, and so does the list entry.
                if (resized != nullptr)
                {
                    FillPattern(resized, size, static_cast<uint8_t>(size));
                    live[index] = {resized, size};
                }
            }
        }
    }
    EXPECT_EQ(tlsf_check(heap), 0);
    for (auto& block : live)
        tlsf_free(heap, block.first);
    // One free block at the end shows that nothing leaked and that all neighbours were merged.
    EXPECT_EQ(Walk(heap).size(), 1u);
}

TEST_F(TlsfHeapTest, CheckCountsACorruptedBlock)
{
    TlsfHeap heap = Create(65536);
    void* block = tlsf_memalign(heap, 8, 100);
    // The heap has to pass first, so that the negative result below can be put down to the flipped
    // bit.
    ASSERT_EQ(tlsf_check(heap), 0);
    // Mark the used block's neighbour as having a used predecessor while the
    // block claims to be free: the walk and the free lists disagree.
    reinterpret_cast<size_t*>(block)[-1] |= 1;
    // The word in front of the user bytes holds the block's size with flags in its low bits. Sizes
    // are multiples of 8, so setting bit 0 changes the free flag and leaves the size as it was.
    EXPECT_LT(tlsf_check(heap), 0);
}

TEST_F(TlsfHeapTest, DefaultWalkerPrintsOneLinePerBlock)
{
    TlsfHeap heap = Create(65536);
    void* block = tlsf_memalign(heap, 8, 100);
    testing::internal::CaptureStdout();
    // A null callback selects the built-in walker, which prints to stdout.
    tlsf_walk_heap(heap, nullptr, nullptr);
    const std::string text = testing::internal::GetCapturedStdout();
    char expected[128];
    // The pointer in brackets is the start of the block's header record, 16 bytes in front of the
    // user pointer.
    snprintf(expected, sizeof(expected), "\t%p used size: %x (%p)\n", block, static_cast<unsigned>(tlsf_block_size(block)),
             static_cast<void*>(static_cast<char*>(block) - 16));
    // The used block is the first in the pool, so its line opens the output; the rest of the pool
    // follows as a free block.
    EXPECT_EQ(text.substr(0, strlen(expected)), expected);
    EXPECT_NE(text.find(" free size: "), std::string::npos);
}
