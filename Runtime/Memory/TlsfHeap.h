// A two-level segregated-fit heap over one caller-supplied region: constant-
// time aligned allocation and release, no system calls, no locking. One
// region holds exactly one pool; the heap handle is the region address.
#pragma once

#include <cstddef>

using TlsfHeap = void*;

// Regions smaller than this cannot hold the control structure and one block.
constexpr size_t kTlsfMinimumRegionBytes = 6576;

// Turns an 8-aligned region into a heap; null (with a message on standard
// output) when the region is too small or too large.
TlsfHeap tlsf_create(void* memory, size_t bytes);
// Nothing to do: the caller returns the region's memory.
void tlsf_destroy(TlsfHeap heap);

// A block of at least size bytes at the alignment (a power of two), or null.
void* tlsf_memalign(TlsfHeap heap, size_t alignment, size_t size);
// Resizes in place when the neighbour allows, else moves within the heap;
// null keeps the old block; size 0 frees; a null pointer allocates.
void* tlsf_realloc(TlsfHeap heap, void* pointer, size_t alignment, size_t size);
void tlsf_free(TlsfHeap heap, void* pointer);
// Usable size of a block of any heap; 0 for null.
size_t tlsf_block_size(const void* pointer);

// Calls walker(block, size, used, userData) for every block in address order;
// without a walker, prints one line per block.
using TlsfWalker = void (*)(void* block, size_t size, bool used, void* userData);
void tlsf_walk_heap(TlsfHeap heap, TlsfWalker walker, void* userData);

// 0 when the free lists and blocks are consistent, else minus the number of
// failed checks.
int tlsf_check(TlsfHeap heap);
