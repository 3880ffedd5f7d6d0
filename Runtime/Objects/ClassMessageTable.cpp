// Per-class message handler tables.
#include "Runtime/Objects/ClassMessageTable.h"

// Looks up a class's handler by using the message ID as an index into two parallel arrays, with
// one general handler as the fallback. SetHandler grows the arrays as needed, and InheritFrom then
// fills the gaps from an ancestor, so a class's own handlers win. Handles and WouldHandle answer
// whether a message would be taken, and Dispatch delivers it.
void ClassMessageTable::Grow(size_t count)
{
    if (m_Handlers.size() < count)
    {
        m_Handlers.resize_initialized(count, nullptr);
        m_ParameterTypes.resize_initialized(count, 0);
    }
}

void ClassMessageTable::SetHandler(int messageID, MessageHandler handler, int parameterType)
{
    if (messageID < 0)
        return;
    // The arrays reach only as far as the highest ID set: ID 7 makes 8 entries. The getters answer
    // null or 0 for an ID past the end.
    Grow(static_cast<size_t>(messageID) + 1);
    m_Handlers[static_cast<size_t>(messageID)] = handler;
    m_ParameterTypes[static_cast<size_t>(messageID)] = parameterType;
}

void ClassMessageTable::SetGeneralHandler(MessageHandler handler, MessageCheck check)
{
    m_GeneralHandler = handler;
    m_GeneralCheck = check;
}

void ClassMessageTable::InheritFrom(const ClassMessageTable& ancestor)
{
    Grow(ancestor.m_Handlers.size());
    for (size_t i = 0; i < ancestor.m_Handlers.size(); ++i)
    {
        // The parameter type is copied along with the handler, so the two always come from the
        // same class.
        if (m_Handlers[i] == nullptr)
        {
            m_Handlers[i] = ancestor.m_Handlers[i];
            m_ParameterTypes[i] = ancestor.m_ParameterTypes[i];
        }
    }
    if (m_GeneralHandler == nullptr)
        m_GeneralHandler = ancestor.m_GeneralHandler;
}

MessageHandler ClassMessageTable::GetHandler(int messageID) const
{
    return messageID >= 0 && static_cast<size_t>(messageID) < m_Handlers.size()
               ? m_Handlers[static_cast<size_t>(messageID)]
               : nullptr;
}

int ClassMessageTable::GetParameterType(int messageID) const
{
    return messageID >= 0 && static_cast<size_t>(messageID) < m_ParameterTypes.size()
               ? m_ParameterTypes[static_cast<size_t>(messageID)]
               : 0;
}

bool ClassMessageTable::Handles(const MessageDescriptor& message) const
{
    if (GetHandler(message.messageID) != nullptr)
        return true;
    // The general handler counts only for messages marked for scripts; a handler set for the ID
    // counts whatever the options are.
    return m_GeneralHandler != nullptr && (message.options & kMessageToScripts) != 0;
}

// Without a check of its own, a general handler answers for itself.
bool ClassMessageTable::WouldHandle(Object* receiver, const MessageDescriptor& message) const
{
    if (GetHandler(message.messageID) != nullptr)
        return true;
    if (m_GeneralHandler == nullptr || (message.options & kMessageToScripts) == 0)
        return false;
    // The check is asked before there is a message to deliver, so it gets a default MessageData.
    MessageData empty;
    return m_GeneralCheck == nullptr || m_GeneralCheck(receiver, message.messageID, empty);
}

void ClassMessageTable::Dispatch(Object* receiver, int messageID, MessageData& data) const
{
    // Only the ID arrives here, so the script option that Handles tests plays no part. Without
    // either handler the message is dropped.
    if (MessageHandler handler = GetHandler(messageID))
        handler(receiver, messageID, data);
    else if (m_GeneralHandler != nullptr)
        m_GeneralHandler(receiver, messageID, data);
}
