// The shell's queues. The Game Center queue keeps its recursive mutex for
// the whole call, so a callback may queue the next entry on the same thread.
#include "Platform/Host/ShellQueues.h"
#include "Platform/Host/PluginMessageQueue.h"

#include <atomic>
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

std::recursive_mutex g_GameCenterMutex;
std::deque<GameCenterCallback> g_GameCenterCallbacks;
std::atomic<GameCenterCallbackInvoker> g_GameCenterInvoker{nullptr};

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

void SetGameCenterCallbackInvoker(GameCenterCallbackInvoker invoker) { g_GameCenterInvoker = invoker; }

void QueueGameCenterCallback(const char* method, int32_t argument)
{
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterMutex);
    g_GameCenterCallbacks.push_back(GameCenterCallback{method, argument});
}

void RunGameCenterCallback()
{
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterMutex);
    if (g_GameCenterCallbacks.empty())
        return;
    const GameCenterCallback front = g_GameCenterCallbacks.front();
    const GameCenterCallbackInvoker invoker = g_GameCenterInvoker;
    if (front.method != nullptr && invoker != nullptr)
        invoker(front.method, front.argument);
    // The callback may have queued more; the entry it came from is still the
    // front unless the callback cleared the queue.
    if (!g_GameCenterCallbacks.empty())
        g_GameCenterCallbacks.pop_front();
}

size_t GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterMutex);
    return g_GameCenterCallbacks.size();
}

void ClearShellQueues()
{
    {
        std::lock_guard<std::mutex> lock(g_QueueMutex);
        g_ApplicationEvents.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(g_GameCenterMutex);
        g_GameCenterCallbacks.clear();
    }
    GetPluginMessageQueue().Clear();
}
