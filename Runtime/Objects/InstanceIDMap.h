// InstanceIDMap: the open-addressing hash map from instance ID to object.
// Keys -1 and -2 mark empty and deleted buckets (never valid instance IDs);
// the bucket count is a power of two; it grows past half full and shrinks
// (not below its initial size) when erasures leave it a fifth full.
#pragma once

#include <cstddef>
#include <cstdint>

class Object;

class InstanceIDMap
{
public:
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;
    static constexpr size_t kInitialBucketCount = 131072;

    explicit InstanceIDMap(size_t initialBucketCount = kInitialBucketCount);
    ~InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    Object* Find(int32_t instanceID) const;
    // An ID already present takes the new object. The two marker keys are refused.
    void Insert(int32_t instanceID, Object* object);
    bool Erase(int32_t instanceID);

    size_t GetCount() const { return m_Count; }
    size_t GetBucketCount() const { return m_BucketCount; }

    // Calls visit(object) for every entry in bucket order; the map must not
    // change meanwhile.
    template <class Visitor>
    void ForEach(Visitor&& visit) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            if (m_Buckets[i].key != kEmptyKey && m_Buckets[i].key != kDeletedKey)
                visit(m_Buckets[i].object);
        }
    }

    // Robert Jenkins' 32-bit integer mix.
    static uint32_t Hash(int32_t key);

private:
    struct Bucket
    {
        int32_t key;
        Object* object;
    };

    size_t FindBucket(int32_t instanceID) const;
    void Rehash(size_t bucketCount);

    Bucket* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_MinimumBucketCount;
    size_t m_Count = 0;
    size_t m_DeletedCount = 0;
};
