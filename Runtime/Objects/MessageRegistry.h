// MessageRegistry: the registered messages (IDs by byte-wise name order), the
// class handler tables and the support bits that tell in one test whether a
// class handles a message.
#pragma once

#include <cstring>
#include <map>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/ClassMessageTable.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Runtime/Memory/DynamicArray.h"

struct MessageNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

using CollectedMessages = std::map<const char*, MessageDescriptor, MessageNameLess,
                                   stl_allocator<std::pair<const char* const, MessageDescriptor>, kMemNewDeleteId>>;

// The descriptors of the global list whose options bit 1 equals the selector,
// by name; conflicting later definitions are reported and ignored.
CollectedMessages CollectMessageDescriptors(int selector);

class MessageRegistry
{
public:
    explicit MessageRegistry(MemLabelIdentifier bitSetLabel);

    // Numbers the collected messages 0..n-1 in name order and writes each ID
    // into its descriptors.
    void Initialize();
    void BuildSupportBits(const DynamicArray<ClassMessageTable>& classTables);

    // False for IDs outside the tables.
    bool HasSupport(int classID, int messageID) const
    {
        if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
            return false;
        const uint32_t bit = static_cast<uint32_t>(classID + m_ClassCount * messageID);
        return (m_SupportBits[bit >> 5] >> (bit & 31)) & 1;
    }
    // Sets or clears a class's support of a message, so that a hot path can
    // keep a message from the class's handler for a while; nothing for IDs
    // outside the tables.
    void SetSupportedMessage(int classID, int messageID, bool supported)
    {
        if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
            return;
        const uint32_t bit = static_cast<uint32_t>(classID + m_ClassCount * messageID);
        if (supported)
            m_SupportBits[bit >> 5] |= 1u << (bit & 31);
        else
            m_SupportBits[bit >> 5] &= ~(1u << (bit & 31));
    }
    bool WouldHandle(Object* receiver, int classID, int messageID) const;
    void Dispatch(Object* receiver, int classID, int messageID, MessageData& data) const;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    // -1 for a name that is not registered.
    int FindMessageID(const char* name) const;
    // The message ID must be valid.
    const char* GetMessageName(int messageID) const { return GetMessageDescriptor(messageID).name; }
    int GetMessageParameterType(int messageID) const { return GetMessageDescriptor(messageID).parameterType; }
    MessageDescriptor GetMessageDescriptor(int messageID) const
    {
        MOXEL_ASSERT(messageID >= 0 && messageID < m_MessageCount);
        return m_Descriptors[static_cast<size_t>(messageID)];
    }

private:
    MemLabelIdentifier m_BitSetLabel;
    DynamicArray<uint32_t> m_SupportBits;
    DynamicArray<ClassMessageTable> m_ClassTables{kMemNewDeleteId};
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    DynamicArray<MessageDescriptor> m_Descriptors{kMemNewDeleteId};
    std::map<const char*, int, MessageNameLess, stl_allocator<std::pair<const char* const, int>, kMemNewDeleteId>>
        m_Names;
};
