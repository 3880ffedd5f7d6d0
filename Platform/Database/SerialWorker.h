// One serial queue: a thread that runs posted work in order of
// due time (then posting order), so completion handlers never run at the
// same time as each other. Work posted with a delay models a reply that
// takes longer than others.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

class SerialWorker
{
public:
    using Work = std::function<void()>;

    SerialWorker();
    // Drops work still waiting, then joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(Work work) { PostAfter(std::chrono::milliseconds(0), std::move(work)); }
    void PostAfter(std::chrono::milliseconds delay, Work work);

    // True once nothing waits and nothing runs; false when that took longer
    // than the bound.
    bool WaitUntilIdle(std::chrono::milliseconds bound);
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    using Key = std::pair<Clock::time_point, uint64_t>;

    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::map<Key, Work> m_Pending;
    uint64_t m_NextSequence = 0;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};
