// The pending-object hash table.
#include "Runtime/Persistent/PendingObjectTable.h"

#include <new>

#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/InstanceIDMap.h"

// Keeps the entries in one flat array with linear probing, where the key doubles as the bucket's
// state. Lookups, insertions and erasures all probe through FindBucket, and Rehash replaces the
// array to grow it, shrink it or drop erased markers. Pointers from Find and Insert point into
// that array, so they last only until the next rehash.
PendingObjectTable::PendingObjectTable() { Rehash(kMinimumBucketCount); }

PendingObjectTable::~PendingObjectTable() { LabelFree(m_Buckets, kMemSerializationId); }

size_t PendingObjectTable::FindBucket(int32_t instanceID) const
{
    const size_t mask = m_BucketCount - 1;
    size_t index = InstanceIDMap::Hash(instanceID) & mask;
    // An erased bucket does not stop the probe, since a key placed beyond it would be lost. The
    // loop ends because Insert keeps at least half of the buckets empty.
    while (m_Buckets[index].instanceID != kEmptyKey && m_Buckets[index].instanceID != instanceID)
        index = (index + 1) & mask;
    return index;
}

PendingObject* PendingObjectTable::Find(int32_t instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kErasedKey)
        return nullptr;
    PendingObject& bucket = m_Buckets[FindBucket(instanceID)];
    return bucket.instanceID == instanceID ? &bucket : nullptr;
}

PendingObject* PendingObjectTable::Insert(const PendingObject& entry)
{
    if (entry.instanceID == kEmptyKey || entry.instanceID == kErasedKey)
        return nullptr;
    // Erased markers count as load, but only live entries double the size. With 32 buckets, 10
    // used and 6 erased, 34 > 32 rehashes at 32 and clears the markers; with 16 used it goes to
    // 64.
    if ((m_Count + m_ErasedCount + 1) * 2 > m_BucketCount)
        Rehash(m_BucketCount * ((m_Count + 1) * 2 > m_BucketCount ? 2 : 1));
    PendingObject& bucket = m_Buckets[FindBucket(entry.instanceID)];
    if (bucket.instanceID != entry.instanceID)
        ++m_Count;
    bucket = entry;
    return &bucket;
}

bool PendingObjectTable::Erase(int32_t instanceID)
{
    PendingObject* bucket = Find(instanceID);
    if (bucket == nullptr)
        return false;
    *bucket = PendingObject();
    // Needed after the clearing: a default entry has ID 0, which IsUsed takes for a live one.
    bucket->instanceID = kErasedKey;
    --m_Count;
    ++m_ErasedCount;
    // With 64 buckets, 13 entries stay (65) and 12 shrink the table to 32 (60 < 64).
    if (m_BucketCount > kMinimumBucketCount && m_Count * 5 < m_BucketCount)
        Rehash(m_BucketCount / 2);
    return true;
}

void PendingObjectTable::Reset()
{
    LabelFree(m_Buckets, kMemSerializationId);
    m_Buckets = nullptr;
    m_BucketCount = 0;
    m_Count = 0;
    Rehash(kMinimumBucketCount);
}

void PendingObjectTable::Rehash(size_t bucketCount)
{
    PendingObject* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = static_cast<PendingObject*>(LabelAlloc(sizeof(PendingObject) * bucketCount, alignof(PendingObject),
                                                       kMemSerializationId));
    m_BucketCount = bucketCount;
    m_ErasedCount = 0;
    for (size_t i = 0; i < bucketCount; ++i)
    {
        new (&m_Buckets[i]) PendingObject();
        m_Buckets[i].instanceID = kEmptyKey;
    }
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (IsUsed(old[i]))
            m_Buckets[FindBucket(old[i].instanceID)] = old[i];
    }
    LabelFree(old, kMemSerializationId);
}
