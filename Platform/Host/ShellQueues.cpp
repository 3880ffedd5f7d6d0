#include "Platform/Host/ShellQueues.h"
#include "Platform/Host/PluginMessageQueue.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct QueuedCallback
{
    ShellCallback callback;
    void* userData;
};

std::mutex g_QueueMutex;
std::vector<QueuedCallback> g_ApplicationEvents;
std::deque<QueuedCallback> g_GameCenterCallbacks;

// Taken out under the lock and run outside it, so an entry may queue the next.
template <class Queue>
Queue TakeAll(Queue& queue)
{
    std::lock_guard<std::mutex> lock(g_QueueMutex);
    Queue taken;
    std::swap(taken, queue);
    return taken;
}
}  // namespace

void QueueApplicationEvent(ShellCallback event, void* userData)
{
    std::lock_guard<std::mutex> lock(g_QueueMutex);
    g_ApplicationEvents.push_back(QueuedCallback{event, userData});
}

void DeliverApplicationEvents()
{
    for (const QueuedCallback& event : TakeAll(g_ApplicationEvents))
        event.callback(event.userData);
}

void QueueGameCenterCallback(ShellCallback callback, void* userData)
{
    std::lock_guard<std::mutex> lock(g_QueueMutex);
    g_GameCenterCallbacks.push_back(QueuedCallback{callback, userData});
}

void RunGameCenterCallback()
{
    QueuedCallback next;
    {
        std::lock_guard<std::mutex> lock(g_QueueMutex);
        if (g_GameCenterCallbacks.empty())
            return;
        next = g_GameCenterCallbacks.front();
        g_GameCenterCallbacks.pop_front();
    }
    next.callback(next.userData);
}

void ClearShellQueues()
{
    std::lock_guard<std::mutex> lock(g_QueueMutex);
    g_ApplicationEvents.clear();
    g_GameCenterCallbacks.clear();
    GetPluginMessageQueue().Clear();
}
