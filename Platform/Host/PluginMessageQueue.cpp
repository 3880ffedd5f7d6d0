// The plugin message queue: records copied in on any thread, delivered in
// order on the main thread under the queue's recursive lock.
#include "Platform/Host/PluginMessageQueue.h"

#include <utility>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
} // namespace

void PluginMessageQueue::Queue(const char* objectName, const char* methodName, const char* message)
{
    PluginMessage record{OrEmpty(objectName), OrEmpty(methodName), OrEmpty(message)};
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Messages.push_back(std::move(record));
}

void PluginMessageQueue::Dispatch(PluginMessageSender sender)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    size_t queuedBefore = m_Messages.size();
    size_t queuedDuring = 0;
    while (!m_Messages.empty())
    {
        if (queuedBefore > 0)
        {
            --queuedBefore;
        }
        else if (++queuedDuring > kMaxMessagesQueuedDuringPass)
        {
            LogWarning(FormatString("More than %zu plugin messages were queued while they were being delivered; the "
                                    "%zu left are delivered next frame",
                                    kMaxMessagesQueuedDuringPass, m_Messages.size())
                           .c_str());
            return;
        }
        // Out of the queue first: the delivery may queue more, which may move the queue's storage.
        PluginMessage message = std::move(m_Messages.front());
        m_Messages.pop_front();
        sender(message);
    }
}

size_t PluginMessageQueue::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Messages.size();
}

void PluginMessageQueue::Clear()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Messages.clear();
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // Never destroyed: SDK threads may still queue while the process exits.
    static PluginMessageQueue* queue = new PluginMessageQueue();
    return *queue;
}

void QueuePluginMessage(const char* objectName, const char* methodName, const char* message)
{
    GetPluginMessageQueue().Queue(objectName, methodName, message);
}
