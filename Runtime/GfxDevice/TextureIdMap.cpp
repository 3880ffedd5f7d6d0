/*
 * Keeps one process-wide hash table from texture ID to a native handle, reached through the free
 * functions at the end. Lookups, inserts and removals all go through Probe, which walks from the
 * key's hashed bucket until it meets the key or an empty bucket. Removal leaves a marker behind,
 * and a later insert either reuses it or sweeps all markers out by rehashing. The load, markers
 * included, stays under one half, so a probe meets an empty bucket early.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

#include <cstdint>

#include "Runtime/Core/LogMessage.h"

namespace
{
// Live entries under this share of the buckets let a resize shrink the table.
constexpr size_t kShrinkDivisor = 5;

TextureIdHashMap& Map()
{
    static TextureIdHashMap s_Map;
    return s_Map;
}

// Widening keeps the sign, so an ID of -1 becomes kEmptyKey and -2 becomes kDeletedKey, both of
// which Set refuses.
uint64_t KeyOf(TextureID texture) { return static_cast<uint64_t>(static_cast<int64_t>(texture)); }
}  // namespace

uint32_t JenkinsHash32(uint32_t a)
{
    a = (a + 0x7ed55d16) + (a << 12);
    a = (a ^ 0xc761c23c) ^ (a >> 19);
    a = (a + 0x165667b1) + (a << 5);
    a = (a + 0xd3a2646c) ^ (a << 9);
    a = (a + 0xfd7046c5) + (a << 3);
    a = (a ^ 0xb55a4f09) ^ (a >> 16);
    return a;
}

TextureIdHashMap::TextureIdHashMap() { Rehash(kMinimumBuckets); }

size_t TextureIdHashMap::Probe(uint64_t key, bool& found) const
{
    found = false;
    const size_t mask = m_Buckets.size() - 1;
    // Only the low 32 bits are hashed; keys that differ above them share a path and are told apart
    // by the full comparison. The mask needs a power-of-two bucket count.
    size_t index = JenkinsHash32(static_cast<uint32_t>(key)) & mask;
    size_t firstDeleted = SIZE_MAX;
    for (size_t step = 1; step <= m_Buckets.size(); ++step)
    {
        const uint64_t held = m_Buckets[index].key;
        if (held == key)
        {
            found = true;
            return index;
        }
        if (held == kEmptyKey)
            return firstDeleted != SIZE_MAX ? firstDeleted : index;
        if (held == kDeletedKey && firstDeleted == SIZE_MAX)
            firstDeleted = index;
        // h, h+1, h+3, h+6 ...: the step grows by one each time.
        index = (index + step) & mask;
    }
    return firstDeleted;
}

void TextureIdHashMap::PrepareInsert()
{
    // Markers count as load because they lengthen probes. With 32 buckets, 14 used ones still
    // admit a key; at 15 the table is rehashed.
    if ((m_Entries + m_Deleted + 1) * 2 < m_Buckets.size())
        return;
    size_t buckets = m_Buckets.size();
    // With 128 buckets and 10 entries, 10 is below 25 and then below 12, so the table drops to 32.
    if (m_RemovedSinceResize)
        while (buckets > kMinimumBuckets && m_Entries < buckets / kShrinkDivisor)
            buckets /= 2;
    // Here only live entries count: 15 of them turn 32 buckets into 64, while 5 entries and 10
    // markers keep 32 and merely lose the markers.
    while ((m_Entries + 1) * 2 >= buckets)
        buckets *= 2;
    Rehash(buckets);
}

void TextureIdHashMap::Rehash(size_t bucketCount)
{
    Buckets old;
    old.swap(m_Buckets);
    m_Buckets.assign(bucketCount, Bucket{kEmptyKey, 0});
    m_Entries = 0;
    m_Deleted = 0;
    m_RemovedSinceResize = false;
    for (const Bucket& bucket : old)
    {
        if (bucket.key == kEmptyKey || bucket.key == kDeletedKey)
            continue;
        bool found = false;
        m_Buckets[Probe(bucket.key, found)] = bucket;
        ++m_Entries;
    }
}

bool TextureIdHashMap::Set(uint64_t key, intptr_t value)
{
    if (key == kEmptyKey || key == kDeletedKey)
    {
        LogError("TextureIdMap: a reserved key cannot be stored.");
        return false;
    }
    bool found = false;
    size_t index = Probe(key, found);
    if (found)
    {
        m_Buckets[index].value = value;
        return true;
    }
    PrepareInsert();
    // PrepareInsert may have moved everything, which makes the first index stale.
    index = Probe(key, found);
    if (m_Buckets[index].key == kDeletedKey)
        --m_Deleted;
    m_Buckets[index] = Bucket{key, value};
    ++m_Entries;
    return true;
}

bool TextureIdHashMap::Remove(uint64_t key)
{
    bool found = false;
    const size_t index = Probe(key, found);
    if (!found)
        return false;
    // Marking the bucket empty instead would cut the probe path of keys stored beyond it.
    m_Buckets[index].key = kDeletedKey;
    --m_Entries;
    ++m_Deleted;
    m_RemovedSinceResize = true;
    return true;
}

// The pointer leads into the bucket array, so an insert that rehashes, or Clear, invalidates it.
const intptr_t* TextureIdHashMap::Find(uint64_t key) const
{
    bool found = false;
    const size_t index = Probe(key, found);
    return found ? &m_Buckets[index].value : nullptr;
}

bool TextureIdHashMap::ContainsValue(intptr_t value) const
{
    for (const Bucket& bucket : m_Buckets)
    {
        if (bucket.key != kEmptyKey && bucket.key != kDeletedKey && bucket.value == value)
            return true;
    }
    return false;
}

void TextureIdHashMap::Clear()
{
    // A fresh table: rehashing would carry the old entries over.
    m_Buckets.assign(kMinimumBuckets, Bucket{kEmptyKey, 0});
    m_Entries = 0;
    m_Deleted = 0;
    m_RemovedSinceResize = false;
}

void CreateTextureIdMap() { Map().Clear(); }

void DestroyTextureIdMap() { Map().Clear(); }

void TextureIdMapSet(TextureID texture, intptr_t value) { Map().Set(KeyOf(texture), value); }

void TextureIdMapRemove(TextureID texture) { Map().Remove(KeyOf(texture)); }

intptr_t TextureIdMapFind(TextureID texture)
{
    const intptr_t* value = Map().Find(KeyOf(texture));
    return value != nullptr ? *value : 0;
}

bool TextureIdMapContains(TextureID texture) { return Map().Find(KeyOf(texture)) != nullptr; }

bool TextureIdMapHoldsNativeTexture(intptr_t nativeTexture) { return Map().ContainsValue(nativeTexture); }
