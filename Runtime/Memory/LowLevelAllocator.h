// LowLevelAllocator: the system heap as the heap allocators see it. The size
// arguments are part of the interface but the system heap does not need them.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

struct LowLevelAllocator
{
    static void* Malloc(size_t size) { return malloc(size); }
    static void* Realloc(void* pointer, size_t size, size_t /*oldSize*/) { return realloc(pointer, size); }
    static void Free(void* pointer, size_t /*size*/) { free(pointer); }

    static void* MallocZeroed(size_t size)
    {
        void* memory = malloc(size);
        if (memory != nullptr)
            memset(memory, 0, size);
        return memory;
    }
};
