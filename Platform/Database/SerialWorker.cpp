// The serial queue's thread.
#include "Platform/Database/SerialWorker.h"

#include <pthread.h>

#include <exception>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
// Runs the call; false with the exception's text when one escapes it.
template <class Call>
bool Caught(const Call& call, std::string& error)
{
    // An exception leaving the thread's function would end the process, so both work and failure
    // handlers run through here.
    try
    {
        call();
        return true;
    }
    catch (const std::exception& exception)
    {
        error = exception.what();
    }
    catch (...)
    {
        error = "an exception that is not a std::exception";
    }
    return false;
}
}  // namespace

// m_Thread is the last member declared, so the mutex, queue and flags exist before Run uses them.
SerialWorker::SerialWorker() : m_Thread([this] { Run(); }) {}

SerialWorker::~SerialWorker()
{
    {
        // Set under the lock, so the worker cannot miss the stop between its check and its wait. A
        // task already running finishes before the join returns.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
        m_Pending.clear();
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

void SerialWorker::PostAfter(std::chrono::milliseconds delay, Work work, Failure failure)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Stopping)
            return;
        // The sequence number keeps keys unique and preserves posting order when due times are
        // equal.
        m_Pending.emplace(Key{Clock::now() + delay, m_NextSequence++}, Task{std::move(work), std::move(failure)});
    }
    // The worker and WaitUntilIdle share one condition, so waking a single waiter could pick the
    // wrong one.
    m_Changed.notify_all();
}

bool SerialWorker::WaitUntilIdle(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Delayed work counts as pending, even when it is not due yet.
    return m_Changed.wait_for(lock, bound, [this] { return m_Pending.empty() && !m_Running; });
}

void SerialWorker::Run()
{
    pthread_setname_np(pthread_self(), "GameKit");
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stopping)
    {
        if (m_Pending.empty())
        {
            m_Changed.wait(lock);
            continue;
        }
        auto next = m_Pending.begin();
        // A copy: the entry may go (a stop clears the queue) while this waits.
        const Clock::time_point due = next->first.first;
        if (due > Clock::now())
        {
            m_Changed.wait_until(lock, due);
            // Looks again from the start, as work due earlier may have been posted meanwhile.
            continue;
        }
        Task task = std::move(next->second);
        m_Pending.erase(next);
        // Set before unlocking, or WaitUntilIdle would see an empty queue as idle. The task runs
        // unlocked, so it can post more work.
        m_Running = true;
        lock.unlock();
        RunCaught(task);
        // Whatever the work held goes before the queue counts as idle.
        task = Task{};
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

void SerialWorker::RunCaught(Task& task)
{
    std::string error;
    if (Caught(task.work, error))
        return;
    LogError(FormatString("Serial worker: a task failed with an exception: %s", error.c_str()).c_str());
    if (task.failure && !Caught([&] { task.failure(error); }, error))
        LogError(FormatString("Serial worker: a task's failure handler failed with an exception: %s", error.c_str())
                     .c_str());
}
