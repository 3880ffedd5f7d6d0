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
// One byte per 4 MiB of the user address space that ever held a block of this
// heap: set when the heap underneath hands a block out, never cleared, read
// without a lock. A byte rather than a bit, so a lookup is one load and one
// comparison; the 32 MiB map is reserved, and only its pages that cover the
// heap's regions are ever written. Over the sanitizers' heap it stays empty,
// as their own queries must answer there.
constexpr int kRegionShift = 22;
constexpr int kUserAddressBits = 47;
constexpr size_t kRegionCount = size_t(1) << (kUserAddressBits - kRegionShift);
// The smallest page: bytes on the page of a readable address are readable too.
constexpr uintptr_t kPageBytes = 4096;
// Bits set in no address of the minimum alignment inside the user address space.
constexpr uintptr_t kOutsideAlignedUserBits = ~((uintptr_t(1) << kUserAddressBits) - 1) | (kMinimumAlignment - 1);

extern std::atomic<uint8_t> g_Marked[kRegionCount];

// Only for addresses inside the user address space.
inline bool IsMarkedUserAddress(uintptr_t address)
{
    return g_Marked[address >> kRegionShift].load(std::memory_order_relaxed) != 0;
}

inline bool IsMarked(uintptr_t address)
{
    return (address >> kUserAddressBits) == 0 && IsMarkedUserAddress(address);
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
// Whether the address lies in this heap's memory without being a block the
// system heap could take back: inside a block, or in one released already.
bool BlockHeapHoldsStrayAddress(const void* address);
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
// BlockHeapSurelyHoldsBytesBelow for addresses of the minimum alignment, false
// for any other: one test covers the alignment and the address range.
inline bool BlockHeapSurelyHoldsBytesBelowAligned(const void* address, size_t headerBytes)
{
    const uintptr_t value = AddressOf(address);
    return (value & BlockHeapRegions::kOutsideAlignedUserBits) == 0 &&
           value % BlockHeapRegions::kPageBytes >= headerBytes && BlockHeapRegions::IsMarkedUserAddress(value);
}
