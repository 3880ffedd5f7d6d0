// BlockHeap: the heap under the default allocators. Blocks are at least
// 16-byte aligned. Small blocks of the minimum alignment pass through the
// calling thread's block cache. It also answers, without a lock, whether the
// bytes just below an address belong to one of its blocks, so a header there
// can be read for any pointer a caller hands in.
#pragma once

#include <cstddef>

// Alignment is a power of two of at least 16. Null on failure.
void* BlockHeapAllocate(size_t bytes, size_t alignment);
// Only for blocks taken with alignment 16; on failure the block is unchanged.
void* BlockHeapReallocate(void* block, size_t bytes);
// Bytes and alignment as the block was taken (or last resized).
void BlockHeapFree(void* block, size_t bytes, size_t alignment);
// Whether the headerBytes below address lie in a block of this heap. Exact
// block starts are not checked here; the caller's header does that.
bool BlockHeapHoldsBytesBelow(const void* address, size_t headerBytes);
