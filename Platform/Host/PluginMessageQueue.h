// The queue through which native code outside the scripts (SDK bridges, the
// shell) messages a named game object: any thread queues, the player loop
// delivers once per frame on the main thread.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

struct PluginMessage
{
    std::string objectName;
    std::string methodName;
    std::string message;
};
// How the engine hands one message to its game object.
using PluginMessageSender = void (*)(const PluginMessage& message);

class PluginMessageQueue
{
public:
    // Messages a delivery pass takes beyond those queued when it began; a
    // handler that queues on every delivery would otherwise never let the
    // frame end.
    static constexpr size_t kMaxMessagesQueuedDuringPass = 1024;

    // Absent texts are stored empty.
    void Queue(const char* objectName, const char* methodName, const char* message);
    // Delivers every queued message in arrival order with the lock held, so
    // other threads wait and a message the main thread queues meanwhile is
    // delivered in the same pass, up to the bound above; what is left over
    // stays queued, in order, for the next pass (logged once per pass). Each
    // message is taken out of the queue before it is delivered.
    void Dispatch(PluginMessageSender sender);
    size_t GetCount();
    void Clear();

private:
    std::recursive_mutex m_Mutex;
    std::deque<PluginMessage> m_Messages;
};

// The process's queue, made on first use and never destroyed.
PluginMessageQueue& GetPluginMessageQueue();
// Queues on the process's queue; callable from any thread.
void QueuePluginMessage(const char* objectName, const char* methodName, const char* message);
