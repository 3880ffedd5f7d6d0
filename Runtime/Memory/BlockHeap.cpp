// BlockHeap over mimalloc, or over the system heap in sanitized builds.
#include "Runtime/Memory/BlockHeap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/ThreadBlockCache.h"

std::atomic<uint8_t> BlockHeapRegions::g_Marked[BlockHeapRegions::kRegionCount];

#if MOXEL_HEAP_MIMALLOC
#include <mimalloc.h>

namespace
{
void* MarkRegions(void* block, size_t bytes)
{
    if (block == nullptr)
        return nullptr;
    using namespace BlockHeapRegions;
    const uintptr_t first = AddressOf(block) >> kRegionShift;
    const uintptr_t last = (AddressOf(block) + (bytes == 0 ? 0 : bytes - 1)) >> kRegionShift;
    for (uintptr_t region = first; region <= last && region < kRegionCount; ++region)
    {
        // Read first: every block the heap hands out passes here, and a store
        // to a marked byte would only contend for its line.
        if (g_Marked[region].load(std::memory_order_relaxed) == 0)
            g_Marked[region].store(1, std::memory_order_relaxed);
    }
    return block;
}

void* SystemAllocate(size_t bytes) { return MarkRegions(mi_malloc(bytes), bytes); }
void* SystemAllocateAligned(size_t bytes, size_t alignment)
{
    return MarkRegions(mi_malloc_aligned(bytes, alignment), bytes);
}
void* SystemReallocate(void* block, size_t bytes) { return MarkRegions(mi_realloc(block, bytes), bytes); }
void SystemFree(void* block) { mi_free(block); }
} // namespace

// Only a header on the page below needs mimalloc's segment map.
bool BlockHeapHoldsBytesBelow(const void* address, size_t headerBytes)
{
    if (BlockHeapSurelyHoldsBytesBelow(address, headerBytes))
        return true;
    const uintptr_t value = AddressOf(address);
    return value >= headerBytes && BlockHeapRegions::IsMarked(value - headerBytes) &&
           mi_is_in_heap_region(static_cast<const char*>(address) - headerBytes);
}

// The marked regions hold this heap's blocks only, and callers release the
// addresses past their headers, never the starts mimalloc handed out.
bool BlockHeapHoldsStrayAddress(const void* address)
{
    return BlockHeapRegions::IsMarked(AddressOf(address)) && mi_is_in_heap_region(address);
}
#else
// The sanitizers' runtime answers whether an address starts one of its blocks.
extern "C" int __sanitizer_get_ownership(const volatile void* pointer);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* pointer);

namespace
{
// A real header is never poisoned; bytes past a request inside its class's
// block, or a kept block's payload, are.
bool HeaderBytesArePoisoned(const void* address, size_t headerBytes)
{
#if defined(__SANITIZE_ADDRESS__)
    return __asan_region_is_poisoned(const_cast<char*>(static_cast<const char*>(address)) - headerBytes, headerBytes) !=
           nullptr;
#else
    (void)address;
    (void)headerBytes;
    return false;
#endif
}

void* SystemAllocate(size_t bytes) { return malloc(bytes); }
void* SystemAllocateAligned(size_t bytes, size_t alignment)
{
    void* block = nullptr;
    return posix_memalign(&block, alignment, bytes) == 0 ? block : nullptr;
}
void* SystemReallocate(void* block, size_t bytes) { return realloc(block, bytes); }
void SystemFree(void* block) { free(block); }
} // namespace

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
            return !HeaderBytesArePoisoned(address, headerBytes);
    }
    return false;
}

// Here the system heap is this heap: a live block's start may be a foreign
// block the system takes back; any other heap address, one inside a block or
// in one released already, is refused. Only the address sanitizer can tell.
bool BlockHeapHoldsStrayAddress(const void* address)
{
#if defined(__SANITIZE_ADDRESS__)
    if (__sanitizer_get_ownership(address))
        return false;
    char name[1];
    void* region = nullptr;
    size_t regionBytes = 0;
    const char* kind = __asan_locate_address(const_cast<void*>(address), name, sizeof(name), &region, &regionBytes);
    return kind != nullptr && std::strncmp(kind, "heap", 4) == 0;
#else
    (void)address;
    return false;
#endif
}
#endif

namespace
{
// A cacheable block is taken at its class's size; the bytes past the request
// are poisoned under the address sanitizer, as they would be in a block of
// the exact size.
void* WithClassTail(void* block, size_t bytes)
{
    if (block != nullptr)
        ThreadBlockCache::MarkUnusable(static_cast<char*>(block) + bytes, ThreadBlockCache::ClassBytes(bytes) - bytes);
    return block;
}
} // namespace

void* BlockHeapAllocate(size_t bytes, size_t alignment)
{
    if (alignment > kMinimumAlignment)
        return SystemAllocateAligned(bytes, alignment);
    if (!ThreadBlockCache::IsCacheable(bytes))
        return SystemAllocate(bytes);
    if (void* block = ThreadBlockCache::Take(bytes))
        return block;
    return WithClassTail(SystemAllocate(ThreadBlockCache::ClassBytes(bytes)), bytes);
}

void* BlockHeapReallocate(void* block, size_t bytes)
{
    if (!ThreadBlockCache::IsCacheable(bytes))
        return SystemReallocate(block, bytes);
    return WithClassTail(SystemReallocate(block, ThreadBlockCache::ClassBytes(bytes)), bytes);
}

bool BlockHeapKeep(void* block, size_t bytes, size_t alignment)
{
    return alignment <= kMinimumAlignment && ThreadBlockCache::IsCacheable(bytes) &&
           ThreadBlockCache::Keep(block, bytes, SystemFree);
}

void BlockHeapFree(void* block, size_t bytes, size_t alignment)
{
    if (!BlockHeapKeep(block, bytes, alignment))
        SystemFree(block);
}
