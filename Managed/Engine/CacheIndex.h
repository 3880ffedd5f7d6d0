// MoxelEngine.CacheIndex: one entry of the download cache as scripts see it
// (a name, the bytes it uses, when it expires); its native form carries the
// name as a UTF-8 copy that the native side owns until released.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
struct CacheIndex
{
    ostrac::Ref<ostrac::String> name;
    int32_t bytesUsed = 0;
    int32_t expires = 0;
};

struct CacheIndexNative
{
    // A new UTF-8 copy; null for a null name.
    char* name = nullptr;
    int32_t bytesUsed = 0;
    int32_t expires = 0;
};

// The native form with a new copy of the name, and back.
CacheIndexNative CacheIndexToNative(const CacheIndex& index);
CacheIndex CacheIndexFromNative(const CacheIndexNative& native);
// Frees the copy and clears the pointer.
void ReleaseCacheIndexNative(CacheIndexNative& native);
}  // namespace MoxelEngine
