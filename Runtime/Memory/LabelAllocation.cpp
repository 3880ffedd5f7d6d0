// Placeholder until the memory hub routes these calls.
#include "Runtime/Memory/LabelAllocation.h"

#include <cstdlib>
#include <cstring>

void* LabelAlloc(size_t size, size_t alignment, MemLabelIdentifier, int, const char*, int)
{
    void* memory = nullptr;
    if (alignment < 16)
        alignment = 16;
    if (posix_memalign(&memory, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return memory;
}

void LabelFree(void* pointer, MemLabelIdentifier) { free(pointer); }

void* LabelRealloc(void* pointer, size_t size, size_t, MemLabelIdentifier label, int, const char*, int)
{
    if (size == 0)
    {
        LabelFree(pointer, label);
        return nullptr;
    }
    return realloc(pointer, size);
}

void* LabelNew(size_t size, MemLabelIdentifier label, bool, size_t alignment, const char* file, int line)
{
    return LabelAlloc(size, alignment, label, 0, file, line);
}

void LabelDelete(void* pointer, MemLabelIdentifier label, bool) noexcept { LabelFree(pointer, label); }
