// The GI kit's memory: every kit object is taken from the installed
// allocator, so the engine decides where the kit's memory comes from. Until
// one is installed the kit uses a process-wide AnsiAllocator.
#pragma once

#include <cstddef>

namespace Geo
{
class GeoMemoryAllocator
{
public:
    virtual ~GeoMemoryAllocator() = default;
    // Null when the memory is not available. The tag names the request in
    // the allocator's reports; it is a literal that outlives the call.
    virtual void* Allocate(size_t size, size_t alignment, const char* tag) = 0;
    virtual void Free(void* pointer) = 0;
};

// The C library's aligned allocation.
class AnsiAllocator : public GeoMemoryAllocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char* tag) override;
    void Free(void* pointer) override;
};

// Null puts the built-in AnsiAllocator back. The allocator must outlive every
// kit object taken from it.
void SetMemoryAllocator(GeoMemoryAllocator* allocator);
GeoMemoryAllocator& GetMemoryAllocator();

void* GeoAlignedMalloc(size_t size, size_t alignment, const char* tag);
// Null is ignored.
void GeoAlignedFree(void* pointer);
}  // namespace Geo
