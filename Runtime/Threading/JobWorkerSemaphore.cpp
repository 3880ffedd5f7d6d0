// JobWorkerSemaphore: a counting wake-up store in front of an OS semaphore.
#include "Runtime/Threading/JobWorkerSemaphore.h"

void JobWorkerSemaphore::Signal()
{
    int32_t count = m_Count.load();
    while (count < m_Maximum)
    {
        if (m_Count.compare_exchange_weak(count, count + 1))
        {
            if (count < 0)
                m_Semaphore.Signal();
            return;
        }
    }
}

void JobWorkerSemaphore::Wait()
{
    // The count never goes below minus the worker count (at most 128).
    if (m_Count.fetch_sub(1) <= 0)
        m_Semaphore.WaitForSignal();
}
