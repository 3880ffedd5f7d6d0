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

// First in, first out, under one recursive mutex; made at start-up.
struct GameCenterCallbackQueue
{
    std::recursive_mutex mutex;
    std::deque<GameCenterCallback> entries;
};
GameCenterCallbackQueue g_GameCenterCallbackQueue;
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
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterCallbackQueue.mutex);
    g_GameCenterCallbackQueue.entries.push_back(GameCenterCallback{method, argument});
}

void RunGameCenterCallback()
{
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterCallbackQueue.mutex);
    if (g_GameCenterCallbackQueue.entries.empty())
        return;
    const GameCenterCallback front = g_GameCenterCallbackQueue.entries.front();
    const GameCenterCallbackInvoker invoker = g_GameCenterInvoker;
    if (front.method != nullptr && invoker != nullptr)
        invoker(front.method, front.argument);
    // The callback may have queued more; the entry it came from is still the
    // front unless the callback cleared the queue.
    if (!g_GameCenterCallbackQueue.entries.empty())
        g_GameCenterCallbackQueue.entries.pop_front();
}

size_t GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterCallbackQueue.mutex);
    return g_GameCenterCallbackQueue.entries.size();
}

void ClearGameCenterCallbacks()
{
    std::lock_guard<std::recursive_mutex> lock(g_GameCenterCallbackQueue.mutex);
    g_GameCenterCallbackQueue.entries.clear();
}

void ClearShellQueues()
{
    {
        std::lock_guard<std::mutex> lock(g_QueueMutex);
        g_ApplicationEvents.clear();
    }
    ClearGameCenterCallbacks();
    GetPluginMessageQueue().Clear();
}
