// BlockHeap: the heap under the default allocators. Blocks are at least
// 16-byte aligned. Small blocks of the minimum alignment pass through the
// calling thread's block cache. It also answers, without a lock, whether the
// bytes just below an address belong to one of its blocks, so a header there
// can be read for any pointer a caller hands in.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/ThreadBlockCache.h"

namespace BlockHeapRegions
{
// One bit per 4 MiB of the user address space that ever held a block of this
// heap: set when the heap underneath hands a block out, never cleared, read
// without a lock. Over the sanitizers' heap it stays empty, as their own
// queries must answer there.
constexpr int kRegionShift = 22;
constexpr int kUserAddressBits = 47;
constexpr size_t kWordCount = (size_t(1) << (kUserAddressBits - kRegionShift)) / 64;
// The smallest page: bytes on the page of a readable address are readable too.
constexpr uintptr_t kPageBytes = 4096;

extern std::atomic<uint64_t> g_Marked[kWordCount];

inline bool IsMarked(uintptr_t address)
{
    if ((address >> kUserAddressBits) != 0)
        return false;
    const uintptr_t region = address >> kRegionShift;
    return (g_Marked[region / 64].load(std::memory_order_relaxed) >> (region % 64) & 1) != 0;
}
} // namespace BlockHeapRegions

// Alignment is a power of two of at least 16. Null on failure.
void* BlockHeapAllocate(size_t bytes, size_t alignment);
// A block the calling thread kept for a request of 1 to 512 bytes of the
// minimum alignment, or null; the heap is not asked.
inline void* BlockHeapTakeKept(size_t bytes)
{
    return ThreadBlockCache::IsCacheable(bytes) ? ThreadBlockCache::Take(bytes) : nullptr;
}
// BlockHeapKeep for a block of 1 to 512 bytes of the minimum alignment, with
// no call: false, with nothing done, where BlockHeapKeep must be asked.
inline bool BlockHeapKeepIfRoom(void* block, size_t bytes)
{
    return ThreadBlockCache::IsCacheable(bytes) && ThreadBlockCache::KeepIfRoom(block, bytes);
}
// Only for blocks taken with alignment 16; on failure the block is unchanged.
void* BlockHeapReallocate(void* block, size_t bytes);
// Bytes and alignment as the block was taken (or last resized).
void BlockHeapFree(void* block, size_t bytes, size_t alignment);
// BlockHeapFree for a block the calling thread's cache can keep, which
// overwrites its first 16 bytes; false, with nothing done, for any other.
bool BlockHeapKeep(void* block, size_t bytes, size_t alignment);
// Whether the headerBytes below address may be read as a header: they lie
// where this heap has blocks and are mapped whenever address itself is. Exact
// block starts are not checked here; the caller's header does that.
bool BlockHeapHoldsBytesBelow(const void* address, size_t headerBytes);
// True only where BlockHeapHoldsBytesBelow is true and answering takes no
// call; false where it must be asked. A release passes a pointer it may
// read, so bytes below it on its own page can be read once the region map
// says this heap has blocks there; a page lies inside one region, so the
// address itself is looked up.
inline bool BlockHeapSurelyHoldsBytesBelow(const void* address, size_t headerBytes)
{
    static_assert(BlockHeapRegions::kPageBytes <= (uintptr_t(1) << BlockHeapRegions::kRegionShift));
    const uintptr_t value = AddressOf(address);
    return value % BlockHeapRegions::kPageBytes >= headerBytes && BlockHeapRegions::IsMarked(value);
}
