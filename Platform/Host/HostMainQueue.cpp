// Any thread may post; the main thread drains. Work runs outside the lock,
// so it may post more. A drain takes the work queued when it starts plus
// what the draining thread posts meanwhile; other threads' posts wait for
// the next drain, so a thread that posts faster than the main thread runs
// its work cannot hold the main thread in one drain for ever.
#include "Platform/Host/HostMainQueue.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace
{
using WorkQueue = std::deque<std::function<void()>>;

std::mutex g_MainQueueMutex;
// The work of the drain running now, and the thread running it; guarded by the mutex.
WorkQueue* g_DrainingWork = nullptr;
std::thread::id g_DrainingThread;

WorkQueue& Queue()
{
    static WorkQueue s_Queue;
    return s_Queue;
}

bool TakeFront(WorkQueue& work, std::function<void()>* item)
{
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    if (work.empty())
        return false;
    *item = std::move(work.front());
    work.pop_front();
    return true;
}
}  // namespace

void PostToMainQueue(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    const bool fromTheDrain = g_DrainingWork != nullptr && g_DrainingThread == std::this_thread::get_id();
    (fromTheDrain ? *g_DrainingWork : Queue()).push_back(std::move(work));
}

int DrainMainQueue()
{
    WorkQueue work;
    WorkQueue* outerWork = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_MainQueueMutex);
        work.swap(Queue());
        outerWork = g_DrainingWork;
        g_DrainingWork = &work;
        g_DrainingThread = std::this_thread::get_id();
    }
    int ran = 0;
    std::function<void()> item;
    while (TakeFront(work, &item))
    {
        item();
        ++ran;
    }
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    g_DrainingWork = outerWork;
    return ran;
}

bool IsMainQueueEmpty()
{
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    return Queue().empty() && (g_DrainingWork == nullptr || g_DrainingWork->empty());
}

void ClearMainQueue()
{
    WorkQueue dropped;
    WorkQueue droppedFromTheDrain;
    {
        std::lock_guard<std::mutex> lock(g_MainQueueMutex);
        dropped.swap(Queue());
        if (g_DrainingWork != nullptr)
            droppedFromTheDrain.swap(*g_DrainingWork);
    }
}
