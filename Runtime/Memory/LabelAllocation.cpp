// The labelled allocation functions: the hub's path behind the inline direct
// ones.
#include "Runtime/Memory/LabelAllocation.h"

#include "Runtime/Memory/MemoryHub.h"

void* RoutedLabelAlloc(size_t size, size_t alignment, MemLabelIdentifier label, int options, const char* file, int line)
{
    return GetMemoryHub().Allocate(size, alignment, label, options, file, line);
}

void RoutedLabelFree(void* pointer, MemLabelIdentifier label) { GetMemoryHub().Deallocate(pointer, label); }

void* DirectLabelAllocateOutOfLine(MoxelDefaultAllocator* allocator, size_t size, MemLabelIdentifier label, int options,
                                   const char* file, int line)
{
    MemoryHub& hub = GetMemoryHub();
    if (!hub.RefusesAllocation(size, label))
        if (void* pointer = allocator->MoxelDefaultAllocator::Allocate(size == 0 ? 1 : size, kMinimumAlignment))
            return pointer;
    return hub.Allocate(size, kMinimumAlignment, label, options, file, line);
}

// A block of another allocator, or no block at all, is the hub's to find or
// refuse.
void DirectLabelFreeOutOfLine(MoxelDefaultAllocator* allocator, void* pointer, MemLabelIdentifier label)
{
    if (pointer != nullptr && !allocator->MoxelDefaultAllocator::TryDeallocate(pointer))
        GetMemoryHub().Deallocate(pointer, label);
}

void* LabelRealloc(void* pointer, size_t size, size_t alignment, MemLabelIdentifier label, int options,
                   const char* file, int line)
{
    return GetMemoryHub().Reallocate(pointer, size, alignment, label, options, file, line);
}

// The flag is part of the interface and has no effect.
void* LabelNew(size_t size, MemLabelIdentifier label, bool, size_t alignment, const char* file, int line)
{
    return LabelAlloc(size, alignment, label, kAllocateOptionNone, file, line);
}

void LabelDelete(void* pointer, MemLabelIdentifier label, bool) noexcept { LabelFree(pointer, label); }
