// Message IDs, conflicting definitions and the support bits.
#include "Runtime/Objects/MessageRegistry.h"

#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/EngineMessages.h"

namespace
{
void ReportConflict(const std::string& message) { LogMessage(message.c_str(), 0, "", 0, kLogModeError); }
}  // namespace

CollectedMessages CollectMessageDescriptors(int selector)
{
    CollectedMessages collected;
    MessageDescriptorList* list = GetMessageDescriptorList();
    if (list == nullptr)
        return collected;
    for (MessageDescriptor* descriptor : *list)
    {
        if (((descriptor->options >> 1) & 1) != static_cast<uint32_t>(selector))
            continue;
        auto [entry, inserted] = collected.emplace(descriptor->name, *descriptor);
        if (inserted)
            continue;
        const MessageDescriptor& first = entry->second;
        const std::string name = descriptor->name;
        const std::string conflict =
            "There are conflicting definitions of the message: " + name +
            ". The parameter of one message has to be the same across all definitions of that message.";
        if (first.parameterType != descriptor->parameterType)
            ReportConflict(conflict);
        if (first.scriptParameterType != descriptor->scriptParameterType)
            ReportConflict(conflict);
        if (first.options != descriptor->options)
            ReportConflict("There are conflicting options of the message: " + name);
    }
    return collected;
}

MessageRegistry::MessageRegistry(MemLabelIdentifier bitSetLabel)
    : m_BitSetLabel(bitSetLabel), m_SupportBits(bitSetLabel)
{
}

void MessageRegistry::Initialize()
{
    const CollectedMessages collected = CollectMessageDescriptors(0);
    m_Descriptors.clear();
    m_Names.clear();
    m_Descriptors.reserve(collected.size());
    for (const auto& [name, descriptor] : collected)
    {
        const int messageID = static_cast<int>(m_Descriptors.size());
        m_Names.emplace(descriptor.name, messageID);
        m_Descriptors.push_back(descriptor);
        m_Descriptors.back().messageID = messageID;
    }
    m_MessageCount = static_cast<int>(m_Descriptors.size());
    if (MessageDescriptorList* list = GetMessageDescriptorList())
    {
        for (MessageDescriptor* descriptor : *list)
        {
            if ((descriptor->options & kMessageNotRegistered) == 0)
                descriptor->messageID = FindMessageID(descriptor->name);
        }
    }
}

int MessageRegistry::FindMessageID(const char* name) const
{
    auto found = m_Names.find(name);
    return found == m_Names.end() ? -1 : found->second;
}

void MessageRegistry::BuildSupportBits(const DynamicArray<ClassMessageTable>& classTables)
{
    m_ClassTables = classTables;
    m_ClassCount = static_cast<int>(classTables.size());
    m_MessageCount = static_cast<int>(m_Names.size());
    const uint32_t bitCount = static_cast<uint32_t>(m_ClassCount) * static_cast<uint32_t>(m_MessageCount);
    m_SupportBits.clear();
    m_SupportBits.resize_initialized((bitCount + 31) / 32, 0u);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const ClassMessageTable& table = m_ClassTables[static_cast<size_t>(classID)];
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageDescriptor& message = m_Descriptors[static_cast<size_t>(messageID)];
            if (!table.Handles(message))
                continue;
            const int declared = table.GetParameterType(messageID);
            if (table.GetHandler(messageID) != nullptr && declared != 0 && declared != message.parameterType)
            {
                LogMessage(FormatString("The message: %s in the class with classID: %d uses a parameter type that is "
                                        "different from the message's parameter type: %d != %d.",
                                        message.name, classID, declared, message.parameterType)
                               .c_str(),
                           0, "", 0, kLogModeError);
                continue;
            }
            const uint32_t bit = static_cast<uint32_t>(classID + m_ClassCount * messageID);
            m_SupportBits[bit >> 5] |= 1u << (bit & 31);
        }
    }
}

bool MessageRegistry::WouldHandle(Object* receiver, int classID, int messageID) const
{
    if (classID < 0 || classID >= m_ClassCount || messageID < 0 || messageID >= m_MessageCount)
        return false;
    return m_ClassTables[static_cast<size_t>(classID)].WouldHandle(receiver,
                                                                   m_Descriptors[static_cast<size_t>(messageID)]);
}

void MessageRegistry::Dispatch(Object* receiver, int classID, int messageID, MessageData& data) const
{
    m_ClassTables[static_cast<size_t>(classID)].Dispatch(receiver, messageID, data);
}
