// BlockHeap: the heap under the default allocators. Blocks are at least
// 16-byte aligned. Small blocks of the minimum alignment pass through the
// calling thread's block cache. It also answers, without a lock, whether the
// bytes just below an address belong to one of its blocks, so a header there
// can be read for any pointer a caller hands in.
#pragma once

#include <cstddef>

#include "Runtime/Memory/ThreadBlockCache.h"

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
// call; false where it must be asked.
bool BlockHeapSurelyHoldsBytesBelow(const void* address, size_t headerBytes);
