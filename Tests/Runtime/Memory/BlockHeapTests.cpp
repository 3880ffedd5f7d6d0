// The block heap's lock-free answer to whether the bytes below an address may
// be read as a header: only for addresses of the minimum alignment inside the
// user address space, on a region the heap has blocks in, far enough into
// their page.
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Memory/BlockHeap.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/MoxelDefaultBlock.h"

TEST(BlockHeap, TheInlineHeaderAnswerIsFalseForEveryAddressItCannotVouchFor)
{
    constexpr size_t kBytes = 3 * BlockHeapRegions::kPageBytes;
    constexpr size_t kHeader = MoxelDefaultBlock::kHeaderBytes;
    char* block = static_cast<char*>(BlockHeapAllocate(kBytes, kMinimumAlignment));
    ASSERT_NE(block, nullptr);
    const uintptr_t inside = AlignUp(AddressOf(block) + kHeader, kMinimumAlignment);
    const uintptr_t pageStart = AlignUp(AddressOf(block) + 1, BlockHeapRegions::kPageBytes);
    // Over the sanitizers' heap the map stays empty and nothing is vouched for.
    const bool heapIsMapped = BlockHeapRegions::IsMarked(inside);
    EXPECT_EQ(BlockHeapSurelyHoldsBytesBelowAligned(reinterpret_cast<void*>(inside), kHeader), heapIsMapped);
    EXPECT_EQ(BlockHeapSurelyHoldsBytesBelowAligned(reinterpret_cast<void*>(pageStart + kHeader), kHeader),
              heapIsMapped);

    const struct
    {
        uintptr_t address;
        const char* what;
    } refused[] = {
        {inside + 1, "one byte past the alignment"},
        {inside + 8, "half the alignment past it"},
        {pageStart, "a page start, with the bytes below on another page"},
        {inside | (uintptr_t(1) << BlockHeapRegions::kUserAddressBits), "the first bit past the user addresses"},
        {inside | (uintptr_t(1) << 63), "the top bit"},
        {~uintptr_t(0) & ~uintptr_t(kMinimumAlignment - 1), "the highest aligned address"},
        {0, "null"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(BlockHeapSurelyHoldsBytesBelowAligned(reinterpret_cast<void*>(c.address), kHeader)) << c.what;
    BlockHeapFree(block, kBytes, kMinimumAlignment);
}
