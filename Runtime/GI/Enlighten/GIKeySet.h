// GIKeySet: a bag of records keyed by a Hash128, sorted and de-duplicated only
// when an ordered answer is needed, with a cached content hash over its keys
// and a one-pass difference of two sets. The GI code compares what the scene
// wants with what is set up through it; payloads ride along but are never
// compared, so whatever must count as a change belongs in the key.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Platform/GIKit/GeoGuid.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Support/Hash128.h"
#include "Runtime/Support/SpookyHash.h"

struct GIKeyRecord
{
    Hash128 key;
};

struct GIKeyValueRecord
{
    Hash128 key;
    int32_t value = 0;
};

struct GIKeyGuidRecord
{
    Hash128 key;
    Geo::GeoGuid guid;
};

struct GIKeyGuidValueRecord
{
    Hash128 key;
    Geo::GeoGuid guid;
    int32_t value = 0;
};

template <class Record>
struct GIKeyChanges
{
    DynamicArray<Record> added{kMemGIId};
    DynamicArray<Record> removed{kMemGIId};
};

template <class Record>
class GIKeySet
{
public:
    // Duplicates stay until the next normalisation. The array grows by
    // doubling, so appending is constant time.
    void Add(const Record& record)
    {
        m_Records.push_back(record);
        m_NeedsNormalise = true;
        m_HashStale = true;
    }

    void Normalise()
    {
        if (m_NeedsNormalise && m_Records.size() >= 2)
        {
            std::sort(m_Records.begin(), m_Records.end(), KeyLess);
            Record* end = std::unique(m_Records.begin(), m_Records.end(),
                                      [](const Record& a, const Record& b) { return a.key == b.key; });
            m_Records.erase(end, m_Records.end());
        }
        m_NeedsNormalise = false;
    }

    const Record* Find(const Hash128& key)
    {
        Normalise();
        const Record* found = std::lower_bound(m_Records.begin(), m_Records.end(), key,
                                               [](const Record& record, const Hash128& k) { return record.key < k; });
        return found != m_Records.end() && found->key == key ? found : nullptr;
    }

    // The last record takes the erased one's place.
    void Erase(const Hash128& key)
    {
        const Record* found = Find(key);
        if (found == nullptr)
            return;
        Record* slot = m_Records.begin() + (found - m_Records.begin());
        *slot = m_Records.back();
        m_Records.pop_back();
        m_NeedsNormalise = true;
        m_HashStale = true;
    }

    // Frees the storage; the flags are the caller's to set.
    void Clear() { DynamicArray<Record>(kMemGIId).swap(m_Records); }

    void MarkChanged()
    {
        m_NeedsNormalise = true;
        m_HashStale = true;
    }

    // A SpookyHash chain over the keys in key order; 0 for an empty set.
    Hash128 GetHash()
    {
        if (!m_HashStale)
            return m_Hash;
        Normalise();
        uint64_t first = 0;
        uint64_t second = 0;
        for (const Record& record : m_Records)
            SpookyHash128(record.key.bytes, sizeof(record.key.bytes), &first, &second);
        m_Hash = Hash128(first, second);
        m_HashStale = false;
        return m_Hash;
    }

    bool Equals(GIKeySet& other) { return GetHash() == other.GetHash(); }

    // Fills changes (passed in empty) with the wanted records current lacks
    // and the current records wanted lacks; returns how many there are.
    static size_t Difference(GIKeySet& current, GIKeySet& wanted, GIKeyChanges<Record>& changes)
    {
        MOXEL_ASSERT(changes.added.empty() && changes.removed.empty());
        if (current.GetHash() == wanted.GetHash())
            return 0;
        current.Normalise();
        wanted.Normalise();
        const Record* have = current.m_Records.begin();
        const Record* haveEnd = current.m_Records.end();
        const Record* want = wanted.m_Records.begin();
        const Record* wantEnd = wanted.m_Records.end();
        while (have != haveEnd && want != wantEnd)
        {
            if (want->key == have->key)
            {
                ++have;
                ++want;
            }
            else if (want->key < have->key)
                changes.added.push_back(*want++);
            else
                changes.removed.push_back(*have++);
        }
        for (; want != wantEnd; ++want)
            changes.added.push_back(*want);
        for (; have != haveEnd; ++have)
            changes.removed.push_back(*have);
        return changes.added.size() + changes.removed.size();
    }

    size_t Size() const { return m_Records.size(); }
    bool Empty() const { return m_Records.empty(); }
    const Record* begin() const { return m_Records.begin(); }
    const Record* end() const { return m_Records.end(); }
    bool NeedsNormalise() const { return m_NeedsNormalise; }
    bool HashStale() const { return m_HashStale; }

private:
    static bool KeyLess(const Record& a, const Record& b) { return a.key < b.key; }

    DynamicArray<Record> m_Records{kMemGIId};
    bool m_NeedsNormalise = false;
    Hash128 m_Hash;
    bool m_HashStale = false;
};
