// The installed memory callbacks; plain heap memory until they are given.
#include "Platform/AudioKit/AudioKitMemory.h"

#include <cstdlib>

namespace
{
FMOD_MEMORY_ALLOCCALLBACK g_Alloc = nullptr;
FMOD_MEMORY_FREECALLBACK g_Free = nullptr;
FMOD_MEMORY_TYPE g_Types = 0;
constexpr char kSource[] = "Platform/AudioKit";

// The mask must hold all bits of the type. FMOD_MEMORY_NORMAL is 0 and passes any mask; with a
// mask of 0x4, sample data passes too, while 0x8 goes to the heap.
bool UsesCallbacks(FMOD_MEMORY_TYPE type) { return g_Alloc != nullptr && (g_Types & type) == type; }
}  // namespace

FMOD_RESULT FMOD::Memory_Initialize(void* pool, int poolLength, FMOD_MEMORY_ALLOCCALLBACK allocCallback,
                                    FMOD_MEMORY_REALLOCCALLBACK reallocCallback, FMOD_MEMORY_FREECALLBACK freeCallback,
                                    FMOD_MEMORY_TYPE memoryTypes)
{
    if (pool != nullptr || poolLength != 0)
        return FMOD_ERR_UNSUPPORTED;
    // Allocating and freeing must come as a pair. All three null is accepted and puts the kit back
    // on the heap.
    if ((allocCallback == nullptr) != (freeCallback == nullptr) ||
        (reallocCallback == nullptr && allocCallback != nullptr))
        return FMOD_ERR_INVALID_PARAM;
    g_Alloc = allocCallback;
    g_Free = freeCallback;
    g_Types = memoryTypes;
    return FMOD_OK;
}

void* AudioKitAlloc(size_t size, FMOD_MEMORY_TYPE type)
{
    if (UsesCallbacks(type))
        return g_Alloc(static_cast<unsigned int>(size), type, kSource);
    return std::malloc(size);
}

// Chooses the allocator from the type and the callbacks installed now, so both must still be those
// the block was allocated under.
void AudioKitFree(void* pointer, FMOD_MEMORY_TYPE type)
{
    if (pointer == nullptr)
        return;
    if (UsesCallbacks(type))
        g_Free(pointer, type, kSource);
    else
        std::free(pointer);
}
