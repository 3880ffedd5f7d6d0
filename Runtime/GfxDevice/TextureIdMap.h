// TextureIdMap: the process-wide map from texture ID to the device's native
// texture, made when the device is initialised. It is a dense open-addressing
// hash map of 64-bit keys (TextureIdHashMap), shaped so that the IDs the
// engine hands out in sequence spread over the buckets and lookups stay short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Robert Jenkins' 32-bit integer hash.
uint32_t JenkinsHash32(uint32_t key);

class TextureIdHashMap
{
public:
    static constexpr size_t kMinimumBuckets = 32;
    // Reserved keys marking unused and removed buckets; never stored.
    static constexpr uint64_t kEmptyKey = ~0ull;
    static constexpr uint64_t kDeletedKey = ~0ull - 1;

    TextureIdHashMap();

    // Inserts or replaces; false (nothing stored) for a reserved key.
    bool Set(uint64_t key, intptr_t value);
    // False when the key was not present.
    bool Remove(uint64_t key);
    // Null when absent.
    const intptr_t* Find(uint64_t key) const;
    // Whether any key maps to the value (a walk over every bucket).
    bool ContainsValue(intptr_t value) const;
    void Clear();

    size_t GetSize() const { return m_Entries; }
    size_t GetBucketCount() const { return m_Buckets.size(); }
    size_t GetDeletedCount() const { return m_Deleted; }

private:
    struct Bucket
    {
        uint64_t key;
        intptr_t value;
    };
    // A plain vector: the map outlives the engine's memory hub at process exit.
    using Buckets = std::vector<Bucket>;

    // The bucket holding the key, or the first free one on its probe path
    // (a removed bucket before an empty one); SIZE_MAX when neither exists.
    size_t Probe(uint64_t key, bool& found) const;
    // Before an insert of a new key: shrinks when removals left it sparse,
    // grows when the insert would bring the load to one half.
    void PrepareInsert();
    void Rehash(size_t bucketCount);

    Buckets m_Buckets;
    size_t m_Entries = 0;
    size_t m_Deleted = 0;
    bool m_RemovedSinceResize = false;
};

void CreateTextureIdMap();
void DestroyTextureIdMap();
// Inserts or replaces.
void TextureIdMapSet(TextureID texture, intptr_t value);
void TextureIdMapRemove(TextureID texture);
// The value, or 0 for an ID that is not in the map.
intptr_t TextureIdMapFind(TextureID texture);
// Whether the ID has an entry (whose value may be 0).
bool TextureIdMapContains(TextureID texture);
// Whether the device registered this native texture under some ID: how a
// native handle that arrives from outside is told from any other number.
bool TextureIdMapHoldsNativeTexture(intptr_t nativeTexture);
