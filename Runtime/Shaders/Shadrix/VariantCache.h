// The variant cache of a program: an open-addressing map from a requested
// keyword set to the variant chosen for it (or none). Buckets are a power
// of two, at least 32; the table doubles when an insertion would pass half
// full and halves after erasures below a fifth; probing is triangular.
// Occupancy is a flag of its own, so every keyword set, the all-ones first
// word included, is a valid key.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Memory/DynamicArray.h"

namespace Shadrix
{
class SubProgram;

class VariantCache
{
public:
    static constexpr uint32_t kMinBuckets = 32;

    VariantCache();
    VariantCache(const VariantCache&) = delete;
    VariantCache& operator=(const VariantCache&) = delete;

    // The hash of a key: its first word only.
    static uint32_t Hash(const ShaderKeywordSet& key);

    // True when the key is present; `value` gets its variant (may be none).
    bool Find(const ShaderKeywordSet& key, SubProgram*& value) const;
    // Inserts or overwrites.
    void Insert(const ShaderKeywordSet& key, SubProgram* value);
    bool Erase(const ShaderKeywordSet& key);
    // Back to the minimum bucket count, empty.
    void Clear();

    uint32_t GetSize() const { return m_Size; }
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Buckets.size()); }

private:
    struct Bucket
    {
        ShaderKeywordSet key;
        SubProgram* value = nullptr;
        bool occupied = false;
    };

    // The bucket holding the key, or the first free one of its probe chain.
    uint32_t Probe(const DynamicArray<Bucket>& buckets, const ShaderKeywordSet& key) const;
    void Rehash(uint32_t bucketCount);

    DynamicArray<Bucket> m_Buckets{kMemShaderId};
    uint32_t m_Size = 0;
};
}  // namespace Shadrix
