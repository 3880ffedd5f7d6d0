// BlockHeap over mimalloc, or over the system heap in sanitized builds.
#include "Runtime/Memory/BlockHeap.h"

#include <cstdint>
#include <cstdlib>

#include "Runtime/Memory/MemoryAlignment.h"

#if MOXEL_HEAP_MIMALLOC
#include <mimalloc.h>

void* BlockHeapAllocate(size_t bytes, size_t alignment)
{
    return alignment <= kMinimumAlignment ? mi_malloc(bytes) : mi_malloc_aligned(bytes, alignment);
}

void* BlockHeapReallocate(void* block, size_t bytes) { return mi_realloc(block, bytes); }

void BlockHeapFree(void* block) { mi_free(block); }

// mimalloc's segment map is a lock-free bitmap over its address ranges.
bool BlockHeapHoldsBytesBelow(const void* address, size_t headerBytes)
{
    return AddressOf(address) >= headerBytes && mi_is_in_heap_region(static_cast<const char*>(address) - headerBytes);
}
#else
// The sanitizers' runtime answers whether an address starts one of its blocks.
extern "C" int __sanitizer_get_ownership(const volatile void* pointer);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* pointer);

void* BlockHeapAllocate(size_t bytes, size_t alignment)
{
    if (alignment <= kMinimumAlignment)
        return malloc(bytes);
    void* block = nullptr;
    return posix_memalign(&block, alignment, bytes) == 0 ? block : nullptr;
}

void* BlockHeapReallocate(void* block, size_t bytes) { return realloc(block, bytes); }

void BlockHeapFree(void* block) { free(block); }

// Blocks here start headerBytes or their alignment below the address they
// serve, so the sanitizer's own ownership query is asked for each such start.
bool BlockHeapHoldsBytesBelow(const void* address, size_t headerBytes)
{
    const uintptr_t value = AddressOf(address);
    for (size_t offset = headerBytes; offset <= kMaximumAlignment && offset <= value; offset <<= 1)
    {
        if (offset > headerBytes && value % offset != 0)
            return false;
        const void* start = reinterpret_cast<const void*>(value - offset);
        // A smaller neighbour below, or an interior address, is not enough.
        if (__sanitizer_get_ownership(start) && __sanitizer_get_allocated_size(start) >= offset)
            return true;
    }
    return false;
}
#endif
