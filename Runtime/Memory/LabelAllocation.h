// The free functions through which all engine memory is taken and returned,
// each under a memory label.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "Runtime/Memory/ExecutableThreadLocal.h"
#include "Runtime/Memory/MemoryAlignment.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Memory/MoxelDefaultAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/ThreadsafeLinearAllocator.h"

// Bit 0 of the options: the caller accepts failure (no out-of-memory report).
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// The calling thread's temporary stack (label TempAlloc), kept by the TLS
// allocator; null while the thread has none. Its own block serves requests
// inline; the hub's path handles the rest (overflow, a foreign block).
MOXEL_EXECUTABLE_THREAD_LOCAL extern constinit thread_local StackAllocator* t_ThreadTempAllocator;

// Per built-in label, the default allocator it is bound to (null for any
// other binding), kept by the memory hub: requests of
// the minimum alignment under such a label go straight to it instead of
// through the hub.
extern MoxelDefaultAllocator* g_DirectLabelAllocators[kMemLabelCount];
// What the inline direct path leaves to the allocator, and failing that to
// the hub: out of line, so the inline path ends in a tail call.
void* DirectLabelAllocateOutOfLine(MoxelDefaultAllocator* allocator, size_t size, MemLabelIdentifier label, int options,
                                   const char* file, int line);
void DirectLabelFreeOutOfLine(MoxelDefaultAllocator* allocator, void* pointer, MemLabelIdentifier label);

// The allocator bound to TempJobAlloc, kept by the memory hub: requests of
// the minimum alignment are served inline from the calling thread's own
// block of it.
extern ThreadsafeLinearAllocator* g_DirectJobAllocator;

// The hub's full path: any label, any alignment, failures reported.
void* RoutedLabelAlloc(size_t size, size_t alignment, MemLabelIdentifier label, int options, const char* file,
                       int line);
void RoutedLabelFree(void* pointer, MemLabelIdentifier label);

inline MoxelDefaultAllocator* DirectLabelAllocator(MemLabelIdentifier label)
{
    // Indexed unsigned: the label's register needs no sign extension.
    const uint32_t index = static_cast<uint32_t>(label);
    return index < static_cast<uint32_t>(kMemLabelCount) ? g_DirectLabelAllocators[index] : nullptr;
}

// The direct table first: the temporary labels have no entry there, and the
// labels most requests name pay no comparison with them.
inline void* LabelAlloc(size_t size, size_t alignment, MemLabelIdentifier label, int options = kAllocateOptionNone,
                        const char* file = "", int line = 0)
{
    MoxelDefaultAllocator* allocator = DirectLabelAllocator(label);
    if (allocator != nullptr && alignment <= kMinimumAlignment)
    {
        if (void* pointer = TakeKeptDefaultBlock(allocator, size))
            return pointer;
        return DirectLabelAllocateOutOfLine(allocator, size, label, options, file, line);
    }
    if (label == kMemTempAllocId)
    {
        if (StackAllocator* stack = t_ThreadTempAllocator)
        {
            if (void* pointer = stack->AllocateInBlock(size + (size == 0), alignment))
                return pointer;
        }
    }
    else if (label == kMemTempJobAllocId && alignment <= kMinimumAlignment)
    {
        if (ThreadsafeLinearAllocator* jobs = g_DirectJobAllocator)
        {
            if (void* pointer = jobs->AllocateInOwnBlock(size))
                return pointer;
        }
    }
    return RoutedLabelAlloc(size, alignment, label, options, file, line);
}

inline void LabelFree(void* pointer, MemLabelIdentifier label)
{
    if (MoxelDefaultAllocator* allocator = DirectLabelAllocator(label))
    {
        if (KeepDefaultBlock(allocator, pointer))
            return;
        return DirectLabelFreeOutOfLine(allocator, pointer, label);
    }
    if (label == kMemTempAllocId)
    {
        if (StackAllocator* stack = t_ThreadTempAllocator;
            pointer != nullptr && stack != nullptr && stack->ReleaseInBlock(pointer))
            return;
    }
    else if (label == kMemTempJobAllocId)
    {
        if (ThreadsafeLinearAllocator* jobs = g_DirectJobAllocator; jobs != nullptr && jobs->ReleaseInOwnBlock(pointer))
            return;
    }
    RoutedLabelFree(pointer, label);
}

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
