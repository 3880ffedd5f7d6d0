// The name table's probing and growth.
#include "Runtime/Mono/ScriptMethodNameCache.h"

#include <cstring>
#include <utility>

namespace
{
constexpr size_t kFirstMethodNameSlots = 16;

// 32-bit FNV-1a over the characters, the length counted on the way.
uint32_t HashMethodName(const char* name, size_t& length)
{
    uint32_t hash = 2166136261u;
    const char* character = name;
    for (; *character != '\0'; ++character)
    {
        // The cast keeps bytes from 0x80 up from being sign-extended into the upper hash bits
        // where char is signed.
        hash ^= static_cast<unsigned char>(*character);
        hash *= 16777619u;
    }
    length = static_cast<size_t>(character - name);
    return hash;
}
}  // namespace

// Linear probing; the mask works as a modulo only because the size is a power of two. With 16
// slots, hash 0x2F starts at slot 15 and goes on at slot 0. The loop ends only at a match or a
// free slot, so the table must never be full.
size_t ScriptMethodNameCache::Probe(const char* name, size_t length, uint32_t hash) const
{
    const size_t mask = m_Entries.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        const Entry& entry = m_Entries[slot];
        if (!entry.used ||
            (entry.hash == hash && entry.name.size() == length && std::memcmp(entry.name.data(), name, length) == 0))
            return slot;
    }
}

// The pointer leads into the table, so a later Store that grows it leaves the pointer dangling.
const ScriptingMethodPtr* ScriptMethodNameCache::Find(const char* name) const
{
    if (m_Entries.empty())
        return nullptr;
    size_t length = 0;
    const uint32_t hash = HashMethodName(name, length);
    const Entry& entry = m_Entries[Probe(name, length, hash)];
    return entry.used ? &entry.method : nullptr;
}

// The ninth name makes 16 slots grow to 32, since (8 + 1) * 2 is 18. Growing comes before the
// probe because it moves the entries.
void ScriptMethodNameCache::Store(const char* name, ScriptingMethodPtr method)
{
    // At most half full, so every probe meets a free slot soon.
    if ((m_Count + 1) * 2 > m_Entries.size())
        Grow();
    size_t length = 0;
    const uint32_t hash = HashMethodName(name, length);
    Entry& entry = m_Entries[Probe(name, length, hash)];
    if (!entry.used)
    {
        entry.used = true;
        entry.hash = hash;
        entry.name.assign(name, length);
        ++m_Count;
    }
    entry.method = method;
}

void ScriptMethodNameCache::Grow()
{
    Entries previous = std::move(m_Entries);
    m_Entries = Entries(previous.empty() ? kFirstMethodNameSlots : previous.size() * 2);
    // A slot depends on the mask, so each entry is probed anew with its stored hash; m_Count stays
    // the same.
    for (Entry& entry : previous)
    {
        if (entry.used)
            m_Entries[Probe(entry.name.data(), entry.name.size(), entry.hash)] = std::move(entry);
    }
}
