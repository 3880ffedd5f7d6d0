// ClassMessageTable: one class's message handlers, indexed by message ID, the
// parameter type declared with each, and the general handler (with its check)
// that receives every script message the class has no own handler for.
#pragma once

#include <cstdint>

#include "Runtime/Objects/MessageDescriptor.h"
#include "Runtime/Memory/DynamicArray.h"

using MessageHandler = void (*)(Object* receiver, int messageID, MessageData& data);
using MessageCheck = bool (*)(Object* receiver, int messageID, MessageData& data);

class ClassMessageTable
{
public:
    ClassMessageTable() = default;

    void SetHandler(int messageID, MessageHandler handler, int parameterType);
    void SetGeneralHandler(MessageHandler handler, MessageCheck check);
    // Fills the empty entries (and a missing general handler) from an ancestor.
    void InheritFrom(const ClassMessageTable& ancestor);

    bool Handles(const MessageDescriptor& message) const;
    bool WouldHandle(Object* receiver, const MessageDescriptor& message) const;
    void Dispatch(Object* receiver, int messageID, MessageData& data) const;

    MessageHandler GetHandler(int messageID) const;
    int GetParameterType(int messageID) const;

private:
    void Grow(size_t count);

    DynamicArray<MessageHandler> m_Handlers{kMemNewDeleteId};
    DynamicArray<int32_t> m_ParameterTypes{kMemNewDeleteId};
    MessageHandler m_GeneralHandler = nullptr;
    MessageCheck m_GeneralCheck = nullptr;
};
