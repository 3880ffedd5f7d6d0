// The kit's allocator slot and the C library's allocator behind it.
#include "Platform/GIKit/GeoMemory.h"

#include <atomic>
#include <cstdlib>

namespace Geo
{
namespace
{
AnsiAllocator g_BuiltInAnsiAllocator;
std::atomic<GeoMemoryAllocator*> g_InstalledGeoAllocator{nullptr};
}  // namespace

void* AnsiAllocator::Allocate(size_t size, size_t alignment, const char*)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded < size)
        return nullptr;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void AnsiAllocator::Free(void* pointer) { std::free(pointer); }

void SetMemoryAllocator(GeoMemoryAllocator* allocator) { g_InstalledGeoAllocator.store(allocator); }

GeoMemoryAllocator& GetMemoryAllocator()
{
    GeoMemoryAllocator* installed = g_InstalledGeoAllocator.load();
    return installed != nullptr ? *installed : g_BuiltInAnsiAllocator;
}

void* GeoAlignedMalloc(size_t size, size_t alignment, const char* tag)
{
    return GetMemoryAllocator().Allocate(size, alignment, tag);
}

void GeoAlignedFree(void* pointer)
{
    if (pointer != nullptr)
        GetMemoryAllocator().Free(pointer);
}
}  // namespace Geo
