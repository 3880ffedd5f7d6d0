// The free functions through which all engine memory is taken and returned,
// each under a memory label.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "Runtime/Memory/MemoryLabels.h"

// Bit 0 of the options: the caller accepts failure (no out-of-memory report).
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

void* LabelAlloc(size_t size, size_t alignment, MemLabelIdentifier label, int options = kAllocateOptionNone,
                 const char* file = "", int line = 0);
void LabelFree(void* pointer, MemLabelIdentifier label);
void* LabelRealloc(void* pointer, size_t size, size_t alignment, MemLabelIdentifier label,
                   int options = kAllocateOptionNone, const char* file = "", int line = 0);

void* LabelNew(size_t size, MemLabelIdentifier label, bool flag, size_t alignment, const char* file, int line);
void LabelDelete(void* pointer, MemLabelIdentifier label, bool flag) noexcept;

// Typed forms of LabelNew/LabelDelete: construct in a labelled block, and
// destroy and release under the same label.
template <class T, class... Args>
T* LabelNewObject(MemLabelIdentifier label, Args&&... args)
{
    constexpr size_t alignment = alignof(T) > 16 ? alignof(T) : 16;
    void* memory = LabelNew(sizeof(T), label, true, alignment, "", 0);
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

template <class T>
void LabelDeleteObject(T* object, MemLabelIdentifier label) noexcept
{
    if (object == nullptr)
        return;
    object->~T();
    LabelDelete(const_cast<void*>(static_cast<const volatile void*>(object)), label, true);
}
