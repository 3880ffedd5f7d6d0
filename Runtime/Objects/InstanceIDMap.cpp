// The instance-ID hash map: triangular probing over a power-of-two table,
// which visits every bucket before repeating.
#include "Runtime/Objects/InstanceIDMap.h"

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Memory/MemoryAlignment.h"

// Stores entries directly in the bucket array and finds them by hashing the key and probing from
// there. Find, Insert and Erase all go through FindBucket, whose loop ends only at the key or at
// an empty bucket. Insert therefore keeps live and deleted buckets together to at most half of the
// table, and Rehash rebuilds it without the deleted ones.
uint32_t InstanceIDMap::Hash(int32_t key)
{
    uint32_t a = static_cast<uint32_t>(key);
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

InstanceIDMap::InstanceIDMap(size_t initialBucketCount)
    : m_MinimumBucketCount(NextPowerOfTwo(initialBucketCount < 8 ? 8 : initialBucketCount))
{
    Rehash(m_MinimumBucketCount);
}

InstanceIDMap::~InstanceIDMap() { LabelFree(m_Buckets, kMemSTLId); }

// The bucket holding the key, or else the first empty one on its probe path.
size_t InstanceIDMap::FindBucket(int32_t instanceID) const
{
    const size_t mask = m_BucketCount - 1;
    size_t index = Hash(instanceID) & mask;
    // The offsets from the start are 0, 1, 3, 6 and so on. Deleted buckets are stepped over,
    // because the key may lie beyond them.
    for (size_t step = 1; m_Buckets[index].key != kEmptyKey && m_Buckets[index].key != instanceID; ++step)
        index = (index + step) & mask;
    return index;
}

Object* InstanceIDMap::Find(int32_t instanceID) const
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return nullptr;
    const Bucket& bucket = m_Buckets[FindBucket(instanceID)];
    return bucket.key == instanceID ? bucket.object : nullptr;
}

void InstanceIDMap::Insert(int32_t instanceID, Object* object)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return;
    size_t index = FindBucket(instanceID);
    if (m_Buckets[index].key == instanceID)
    {
        m_Buckets[index].object = object;
        return;
    }
    if ((m_Count + m_DeletedCount + 1) * 2 > m_BucketCount)
    {
        // With 8 buckets, 4 live entries double the table (5 * 4 > 8), while 1 live and 3 deleted
        // rebuild it at the same size (2 * 4 is not above 8). Either way the old index is stale.
        Rehash((m_Count + 1) * 4 > m_BucketCount ? m_BucketCount * 2 : m_BucketCount);
        index = FindBucket(instanceID);
    }
    m_Buckets[index] = Bucket{instanceID, object};
    ++m_Count;
}

bool InstanceIDMap::Erase(int32_t instanceID)
{
    // Without this test, the empty key would match an empty bucket and lower the count.
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    const size_t index = FindBucket(instanceID);
    if (m_Buckets[index].key != instanceID)
        return false;
    // Marking the bucket empty instead would cut the probe path of keys stored past it.
    m_Buckets[index] = Bucket{kDeletedKey, nullptr};
    --m_Count;
    ++m_DeletedCount;
    // With a minimum of 8, a table of 16 shrinks once 3 entries are left (15 < 16).
    if (m_BucketCount > m_MinimumBucketCount && m_Count * 5 < m_BucketCount)
        Rehash(m_BucketCount / 2);
    return true;
}

void InstanceIDMap::Rehash(size_t bucketCount)
{
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = static_cast<Bucket*>(LabelAlloc(bucketCount * sizeof(Bucket), 16, kMemSTLId));
    m_BucketCount = bucketCount;
    for (size_t i = 0; i < bucketCount; ++i)
        m_Buckets[i] = Bucket{kEmptyKey, nullptr};
    m_DeletedCount = 0;
    for (size_t i = 0; i < oldCount; ++i)
    {
        // m_Count stays valid, since just the markers are dropped.
        if (old[i].key != kEmptyKey && old[i].key != kDeletedKey)
            m_Buckets[FindBucket(old[i].key)] = old[i];
    }
    LabelFree(old, kMemSTLId);
}
