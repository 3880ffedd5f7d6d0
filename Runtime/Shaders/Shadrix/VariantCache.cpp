// The variant cache's hash, triangular probing, growth and shrinking.
#include "Runtime/Shaders/Shadrix/VariantCache.h"

#include <utility>

namespace Shadrix
{
// The table has buckets from the start, because Probe derives its mask from the bucket count and
// cannot work on an empty array.
VariantCache::VariantCache() { Rehash(kMinBuckets); }

uint32_t VariantCache::Hash(const ShaderKeywordSet& key)
{
    // Keys that differ only in later words get the same hash and are told apart by the full key
    // comparison in Probe.
    uint64_t h = key.words[0];
    h = h + (h << 12) + 0x7ED55D16u;
    h = h ^ (h >> 19);
    h = h ^ 0xC761C23Cu;
    h = h + (h << 5) + 0x165667B1u;
    return static_cast<uint32_t>(h);
}

uint32_t VariantCache::Probe(const DynamicArray<Bucket>& buckets, const ShaderKeywordSet& key) const
{
    const uint32_t mask = static_cast<uint32_t>(buckets.size()) - 1;
    uint32_t index = Hash(key) & mask;
    // Steps of 1, 2, 3 give offsets 1, 3, 6, 10 from the start, which reach every bucket when the
    // count is a power of two. The loop has no other exit, so it relies on Insert keeping at least
    // half the buckets free.
    for (uint32_t step = 1;; ++step)
    {
        const Bucket& bucket = buckets[index];
        if (!bucket.occupied || bucket.key == key)
            return index;
        index = (index + step) & mask;
    }
}

bool VariantCache::Find(const ShaderKeywordSet& key, SubProgram*& value) const
{
    const Bucket& bucket = m_Buckets[Probe(m_Buckets, key)];
    if (!bucket.occupied)
        return false;
    value = bucket.value;
    return true;
}

void VariantCache::Insert(const ShaderKeywordSet& key, SubProgram* value)
{
    // With 32 buckets and 16 entries, 2 * 17 = 34 exceeds 32 and the table grows to 64. Growth
    // must precede the probe, since Rehash replaces the buckets.
    if (2 * (m_Size + 1) > GetBucketCount())
        Rehash(2 * GetBucketCount());
    Bucket& bucket = m_Buckets[Probe(m_Buckets, key)];
    if (!bucket.occupied)
        ++m_Size;
    bucket.key = key;
    bucket.value = value;
    bucket.occupied = true;
}

bool VariantCache::Erase(const ShaderKeywordSet& key)
{
    Bucket& bucket = m_Buckets[Probe(m_Buckets, key)];
    if (!bucket.occupied)
        return false;
    bucket.occupied = false;
    --m_Size;
    // Emptying a bucket breaks the chains through it: rebuild, shrinking
    // while under a fifth full.
    uint32_t buckets = GetBucketCount();
    // With 128 buckets and 25 entries left, 125 < 128 halves to 64, where 125 < 64 fails and the
    // loop stops.
    while (buckets > kMinBuckets && 5 * m_Size < buckets)
        buckets /= 2;
    Rehash(buckets);
    return true;
}

void VariantCache::Clear()
{
    m_Buckets.clear();
    m_Size = 0;
    Rehash(kMinBuckets);
}

void VariantCache::Rehash(uint32_t bucketCount)
{
    DynamicArray<Bucket> buckets{kMemShaderId};
    buckets.resize_initialized(bucketCount);
    for (const Bucket& old : m_Buckets)
        if (old.occupied)
            buckets[Probe(buckets, old.key)] = old;
    m_Buckets = std::move(buckets);
}
}  // namespace Shadrix
