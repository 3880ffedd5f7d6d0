// StreamFileIDTable: one stream's sorted int32 -> int32 map between its
// file's own file IDs and stream indices; pairs in a vector ordered by key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

class StreamFileIDTable
{
public:
    // Setting an existing key overwrites its value.
    void Set(int32_t key, int32_t value)
    {
        auto found = LowerBound(key);
        if (found != m_Pairs.end() && found->first == key)
            found->second = value;
        else
            m_Pairs.insert(found, {key, value});
    }
    // False when the key is absent.
    bool Find(int32_t key, int32_t& value) const
    {
        auto found = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                      [](const Pair& pair, int32_t k) { return pair.first < k; });
        if (found == m_Pairs.end() || found->first != key)
            return false;
        value = found->second;
        return true;
    }
    void Clear() { m_Pairs.clear(); }

private:
    using Pair = std::pair<int32_t, int32_t>;
    std::vector<Pair, stl_allocator<Pair, kMemSerializationId>>::iterator LowerBound(int32_t key)
    {
        return std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key,
                                [](const Pair& pair, int32_t k) { return pair.first < k; });
    }

    std::vector<Pair, stl_allocator<Pair, kMemSerializationId>> m_Pairs;
};
