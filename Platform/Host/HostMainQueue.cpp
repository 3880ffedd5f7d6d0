// Any thread may post; the main thread drains. Work runs outside the lock,
// so it may post more.
#include "Platform/Host/HostMainQueue.h"

#include <deque>
#include <mutex>
#include <utility>

namespace
{
std::mutex g_MainQueueMutex;

std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> s_Queue;
    return s_Queue;
}

bool TakeFront(std::function<void()>* work)
{
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    if (Queue().empty())
        return false;
    *work = std::move(Queue().front());
    Queue().pop_front();
    return true;
}
}  // namespace

void PostToMainQueue(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    Queue().push_back(std::move(work));
}

int DrainMainQueue()
{
    int ran = 0;
    std::function<void()> work;
    while (TakeFront(&work))
    {
        work();
        ++ran;
    }
    return ran;
}

bool IsMainQueueEmpty()
{
    std::lock_guard<std::mutex> lock(g_MainQueueMutex);
    return Queue().empty();
}

void ClearMainQueue()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(g_MainQueueMutex);
        dropped.swap(Queue());
    }
}
