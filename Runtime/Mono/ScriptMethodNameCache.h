// ScriptMethodNameCache: the methods a script class was asked for by name,
// misses included. Probed by the name's own characters in a power-of-two
// table, so a lookup by a C string builds no key and divides nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Mono/ScriptingTypes.h"

class ScriptMethodNameCache
{
public:
    // The method stored for the name (null for a stored miss); null when
    // the name was never stored.
    const ScriptingMethodPtr* Find(const char* name) const;
    // A name already stored takes the new method.
    void Store(const char* name, ScriptingMethodPtr method);

    size_t GetCount() const { return m_Count; }

private:
    struct Entry
    {
        bool used = false;
        uint32_t hash = 0;
        // Copied: the caller's text may change once the lookup is over.
        std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemScriptManagerId>> name;
        ScriptingMethodPtr method = nullptr;
    };
    using Entries = std::vector<Entry, stl_allocator<Entry, kMemScriptManagerId>>;

    // The slot holding the name, or the free slot where it belongs; the
    // table is not empty.
    size_t Probe(const char* name, size_t length, uint32_t hash) const;
    void Grow();

    Entries m_Entries;
    size_t m_Count = 0;
};
