// JobWorkerSemaphore: where idle job workers sleep. A count above 0 is
// wake-ups in store, below 0 minus the number of sleepers; it saturates at
// the worker count, so a burst of new jobs never stores more wake-ups than
// there are workers to use them. The OS semaphore is touched only when a
// worker really sleeps or is really woken.
#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/Host/Semaphore.h"

class JobWorkerSemaphore
{
public:
    explicit JobWorkerSemaphore(int32_t maximum) : m_Maximum(maximum) {}
    JobWorkerSemaphore(const JobWorkerSemaphore&) = delete;
    JobWorkerSemaphore& operator=(const JobWorkerSemaphore&) = delete;

    void Signal();
    void Wait();
    // Whether a worker sleeps (or is about to).
    bool HasSleepers() const { return m_Count.load() < 0; }

private:
    std::atomic<int32_t> m_Count{0};
    const int32_t m_Maximum;
    Semaphore m_Semaphore;
};
