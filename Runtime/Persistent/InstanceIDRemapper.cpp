// Allotting and translating the instance IDs of stored objects.
#include "Runtime/Persistent/InstanceIDRemapper.h"

#include "Runtime/Core/LogMessage.h"

// Gives stored objects their instance IDs and translates them back. Outside the block, two maps
// mirror each other and change together, while a block's IDs are computed from its start. Both
// kinds advance the same highest ID, which never goes down, so a removed or cleared ID is not
// handed out again.
int32_t InstanceIDRemapper::ObjectFileRefToInstanceID(const ObjectFileRef& ref)
{
    if (ref.serializedFileIndex == -1)
        return 0;
    // Without a block m_BlockStream is -1, which cannot match here because stream -1 has already
    // returned.
    if (ref.serializedFileIndex == m_BlockStream)
    {
        // Outside the block the local ID has no ID that fits: a null reference.
        return BlockContains(ref.localID) ? BlockInstanceID(ref.localID) : 0;
    }
    auto found = m_RefToID.find(ref);
    if (found != m_RefToID.end())
        return found->second;
    // The last ID that fits is 2147483646; from there another step of 2 would overflow.
    if (m_HighestPersistentID > INT32_MAX - 2)
    {
        LogError("No instance IDs are left for stored objects.");
        return 0;
    }
    m_HighestPersistentID += 2;
    m_RefToID.emplace(ref, m_HighestPersistentID);
    m_IDToRef.emplace(m_HighestPersistentID, ref);
    return m_HighestPersistentID;
}

bool InstanceIDRemapper::InstanceIDToObjectFileRef(int32_t instanceID, ObjectFileRef& ref) const
{
    if (HasBlock() && instanceID >= m_BlockStart && instanceID <= m_BlockEnd)
    {
        // With a block starting at 102, ID 108 is local ID 3.
        ref = ObjectFileRef{m_BlockStream, (instanceID - m_BlockStart) / 2};
        return true;
    }
    auto found = m_IDToRef.find(instanceID);
    if (found == m_IDToRef.end())
    {
        ref = ObjectFileRef();
        return false;
    }
    ref = found->second;
    return true;
}

void InstanceIDRemapper::RemoveInstanceID(int32_t instanceID)
{
    auto found = m_IDToRef.find(instanceID);
    if (found == m_IDToRef.end())
        return;
    // This must come first: found->second is the key, and erasing found destroys it.
    m_RefToID.erase(found->second);
    m_IDToRef.erase(found);
}

void InstanceIDRemapper::RemoveStream(int32_t serializedFileIndex)
{
    // Refs sort by stream and then local ID, so a stream's entries are one contiguous run starting
    // here. The block is left alone.
    auto first = m_RefToID.lower_bound(ObjectFileRef{serializedFileIndex, INT64_MIN});
    auto last = first;
    for (; last != m_RefToID.end() && last->first.serializedFileIndex == serializedFileIndex; ++last)
        m_IDToRef.erase(last->second);
    m_RefToID.erase(first, last);
}

bool InstanceIDRemapper::SetBlock(int32_t serializedFileIndex, int64_t highestLocalID)
{
    // Every block ID start + 2 * localID must stay a positive 32-bit ID.
    const int64_t start = int64_t(m_HighestPersistentID) + 2;
    // Worked in 64 bits so that start itself cannot overflow. With highest ID 100 and highest
    // local ID 5, the block is 102 to 112 and the next ordinary ID is 114. A refusal changes no
    // field.
    if (highestLocalID < 0 || highestLocalID > (int64_t(INT32_MAX) - 1 - start) / 2)
    {
        LogError("The file's local identifiers are too large for a block of instance IDs.");
        return false;
    }
    m_BlockStart = start;
    m_HighestPersistentID = static_cast<int32_t>(start + 2 * highestLocalID);
    m_BlockEnd = m_HighestPersistentID;
    m_BlockHighestLocalID = highestLocalID;
    m_BlockStream = serializedFileIndex;
    return true;
}

void InstanceIDRemapper::ClearBlock()
{
    m_BlockStart = 0;
    m_BlockEnd = 0;
    m_BlockHighestLocalID = -1;
    m_BlockStream = -1;
}

void InstanceIDRemapper::SkipReservedInstanceIDs()
{
    if (m_HighestPersistentID <= 9999)
        m_HighestPersistentID = 10000;
}
