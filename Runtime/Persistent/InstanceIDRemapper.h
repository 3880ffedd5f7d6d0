// InstanceIDRemapper: the instance IDs of stored objects. Every (stream,
// local ID) pair met gets the next positive even ID; a whole-file load may
// instead reserve a block in which an object's ID is computed from its local
// ID. Block IDs live in neither map.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Memory/StlAllocator.h"

// The global identity of a stored object; stream -1 is "not stored".
struct ObjectFileRef
{
    int32_t serializedFileIndex = -1;
    int64_t localID = 0;

    bool operator<(const ObjectFileRef& other) const
    {
        return serializedFileIndex != other.serializedFileIndex ? serializedFileIndex < other.serializedFileIndex
                                                                 : localID < other.localID;
    }
};

class InstanceIDRemapper
{
public:
    int32_t ObjectFileRefToInstanceID(const ObjectFileRef& ref);
    // False, with (-1, 0), for an ID that names no stored object.
    bool InstanceIDToObjectFileRef(int32_t instanceID, ObjectFileRef& ref) const;
    void RemoveInstanceID(int32_t instanceID);
    // Drops every ID of the stream.
    void RemoveStream(int32_t serializedFileIndex);

    // Reserves a block for local IDs 0..highestLocalID of the stream. False,
    // with no block, when those IDs would not fit the positive 32-bit range.
    bool SetBlock(int32_t serializedFileIndex, int64_t highestLocalID);
    // Block IDs stop resolving to the file.
    void ClearBlock();
    bool HasBlock() const { return m_BlockStream != -1; }
    // Only local IDs 0..highest of the block's stream have a block ID.
    bool BlockContains(int64_t localID) const { return localID >= 0 && localID <= m_BlockHighestLocalID; }
    int32_t BlockInstanceID(int64_t localID) const
    {
        return static_cast<int32_t>(m_BlockStart + 2 * localID);
    }

    // Raises the next ID to at least 10002.
    void SkipReservedInstanceIDs();
    int32_t GetHighestPersistentID() const { return m_HighestPersistentID; }

    template <class Visitor>
    void ForEachInStream(int32_t serializedFileIndex, Visitor&& visit) const
    {
        for (auto i = m_RefToID.lower_bound(ObjectFileRef{serializedFileIndex, INT64_MIN});
             i != m_RefToID.end() && i->first.serializedFileIndex == serializedFileIndex; ++i)
            visit(i->second);
    }

private:
    template <class Key, class Value>
    using Map = std::map<Key, Value, std::less<Key>, stl_allocator<std::pair<const Key, Value>, kMemSerializationId>>;

    Map<ObjectFileRef, int32_t> m_RefToID;
    Map<int32_t, ObjectFileRef> m_IDToRef;
    int32_t m_HighestPersistentID = 0;
    int64_t m_BlockStart = 0;
    int64_t m_BlockEnd = 0;
    int64_t m_BlockHighestLocalID = -1;
    int32_t m_BlockStream = -1;
};
