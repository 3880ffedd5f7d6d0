// The kit's own allocations, served by the callbacks Memory_Initialize was
// given (the process heap before that), each under its kit memory type.
#pragma once

#include <cstddef>
#include <new>

#include "Platform/AudioKit/AudioKitTypes.h"

namespace FMOD
{
// Pools are not supported: pool must be null and its length 0.
FMOD_RESULT Memory_Initialize(void* pool, int poolLength, FMOD_MEMORY_ALLOCCALLBACK allocCallback,
                              FMOD_MEMORY_REALLOCCALLBACK reallocCallback, FMOD_MEMORY_FREECALLBACK freeCallback,
                              FMOD_MEMORY_TYPE memoryTypes = FMOD_MEMORY_ALL);
}  // namespace FMOD

void* AudioKitAlloc(size_t size, FMOD_MEMORY_TYPE type);
void AudioKitFree(void* pointer, FMOD_MEMORY_TYPE type);

// The kit's objects come from the kit's memory.
struct AudioKitObject
{
    static void* operator new(size_t size) { return AudioKitAlloc(size, FMOD_MEMORY_NORMAL); }
    static void operator delete(void* pointer) { AudioKitFree(pointer, FMOD_MEMORY_NORMAL); }
};

// A standard-library allocator over the kit's memory of one type.
template <class T, FMOD_MEMORY_TYPE Type = FMOD_MEMORY_NORMAL> struct AudioKitAllocator
{
    using value_type = T;
    template <class U> struct rebind
    {
        using other = AudioKitAllocator<U, Type>;
    };
    AudioKitAllocator() = default;
    template <class U> AudioKitAllocator(const AudioKitAllocator<U, Type>&) {}
    T* allocate(size_t count)
    {
        void* memory = AudioKitAlloc(count * sizeof(T), Type);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { AudioKitFree(pointer, Type); }
    template <class U> bool operator==(const AudioKitAllocator<U, Type>&) const { return true; }
};
