// stl_allocator: the standard containers' allocator for engine containers;
// it carries a memory label and an alignment.
#pragma once

#include <cstddef>
#include <new>

#include "Runtime/Memory/LabelAllocation.h"

// Routes container storage through LabelAlloc and LabelFree under a label fixed at compile time.
// It holds no data, so storage taken by one instance can be released by another of the same label
// and alignment.
template <class T, MemLabelId label = kMemSTLId, size_t alignment = 16>
class stl_allocator
{
public:
    using value_type = T;

    // Spelled out because the default rebind works only when the parameters after the first are
    // types.
    template <class U>
    struct rebind
    {
        using other = stl_allocator<U, label, alignment>;
    };

    stl_allocator() noexcept = default;
    template <class U>
    stl_allocator(const stl_allocator<U, label, alignment>&) noexcept {}

    T* allocate(size_t count)
    {
        // The stricter alignment wins: a T aligned to 32 gets 32, not 16.
        void* memory = LabelAlloc(count * sizeof(T), alignment < alignof(T) ? alignof(T) : alignment, label);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }

    void deallocate(T* pointer, size_t) noexcept { LabelFree(pointer, label); }

    template <class U>
    bool operator==(const stl_allocator<U, label, alignment>&) const noexcept { return true; }
};
