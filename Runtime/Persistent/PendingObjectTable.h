// PendingObjectTable: the objects a persistent manager has produced but not
// yet handed to the object model, by instance ID. Open addressing with
// power-of-two bucket counts from 32, grown past half full and shrunk (never
// below 32) when erasures leave it a fifth full; iteration is in bucket order.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;
class TypeTree;

struct PendingObject
{
    int32_t instanceID = 0;
    const TypeTree* storedTypeTree = nullptr;
    Object* object = nullptr;
    bool typeTreeChanged = false;
    bool completed = false;
    bool readRequested = false;
    // A destruction waits for this object to be handed over.
    bool destroyDeferred = false;
};

class PendingObjectTable
{
public:
    static constexpr size_t kMinimumBucketCount = 32;

    PendingObjectTable();
    ~PendingObjectTable();
    PendingObjectTable(const PendingObjectTable&) = delete;
    PendingObjectTable& operator=(const PendingObjectTable&) = delete;

    PendingObject* Find(int32_t instanceID);
    // The entry's ID must not be present yet; the two marker keys are refused.
    PendingObject* Insert(const PendingObject& entry);
    bool Erase(int32_t instanceID);
    // Empty, back to the minimum bucket count.
    void Reset();

    size_t size() const { return m_Count; }
    size_t GetBucketCount() const { return m_BucketCount; }
    bool empty() const { return m_Count == 0; }

    template <class Visitor>
    void ForEach(Visitor&& visit)
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (IsUsed(m_Buckets[i]))
                visit(m_Buckets[i]);
        }
    }

private:
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kErasedKey = -2;

    static bool IsUsed(const PendingObject& bucket)
    {
        return bucket.instanceID != kEmptyKey && bucket.instanceID != kErasedKey;
    }
    size_t FindBucket(int32_t instanceID) const;
    void Rehash(size_t bucketCount);

    PendingObject* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_Count = 0;
    size_t m_ErasedCount = 0;
};
