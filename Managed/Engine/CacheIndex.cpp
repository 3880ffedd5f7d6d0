// CacheIndex's registration and its native form.
#include "Managed/Engine/CacheIndex.h"

#include <cstring>

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
// Converts a cache entry between its script form and a native form that owns a heap copy of the
// name. A result of CacheIndexToNative needs one ReleaseCacheIndexNative; CacheIndexFromNative
// builds its own string and leaves the native copy to be released.
CacheIndexNative CacheIndexToNative(const CacheIndex& index)
{
    CacheIndexNative native;
    if (index.name)
    {
        const auto utf8 = index.name->ToUtf8();
        // The extra byte holds the terminator, which the copy below includes: "abc" takes 4 bytes.
        native.name = new char[utf8.size() + 1];
        std::memcpy(native.name, utf8.c_str(), utf8.size() + 1);
    }
    native.bytesUsed = index.bytesUsed;
    native.expires = index.expires;
    return native;
}

CacheIndex CacheIndexFromNative(const CacheIndexNative& native)
{
    CacheIndex index;
    if (native.name != nullptr)
        index.name = ostrac::String::Create(native.name);
    index.bytesUsed = native.bytesUsed;
    index.expires = native.expires;
    return index;
}

void ReleaseCacheIndexNative(CacheIndexNative& native)
{
    delete[] native.name;
    // Releasing the same struct again then deletes null, which does nothing.
    native.name = nullptr;
}
}  // namespace MoxelEngine

MOXEL_ENGINE_STRUCT(MoxelEngine::CacheIndex) { OSTRAC_FIELDS(name, bytesUsed, expires); }
