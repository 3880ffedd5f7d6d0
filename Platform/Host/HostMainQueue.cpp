#include "Platform/Host/HostMainQueue.h"

#include <deque>
#include <utility>

namespace
{
std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> s_Queue;
    return s_Queue;
}
}  // namespace

void PostToMainQueue(std::function<void()> work) { Queue().push_back(std::move(work)); }

int DrainMainQueue()
{
    int ran = 0;
    while (!Queue().empty())
    {
        std::function<void()> work = std::move(Queue().front());
        Queue().pop_front();
        work();
        ++ran;
    }
    return ran;
}

bool IsMainQueueEmpty() { return Queue().empty(); }

void ClearMainQueue() { Queue().clear(); }
