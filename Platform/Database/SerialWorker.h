// One serial queue: a thread that runs posted work in order of
// due time (then posting order), so completion handlers never run at the
// same time as each other. Work posted with a delay models a reply that
// takes longer than others. An exception escaping a piece of work (a
// library's throw) is logged and handed to that work's failure handler;
// the thread goes on with the next piece.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class SerialWorker
{
public:
    using Work = std::function<void()>;
    // Told, on the worker thread, what escaped the work: the exception's text.
    using Failure = std::function<void(const std::string& error)>;

    SerialWorker();
    // Drops work still waiting, then joins the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(Work work, Failure failure = nullptr)
    {
        PostAfter(std::chrono::milliseconds(0), std::move(work), std::move(failure));
    }
    void PostAfter(std::chrono::milliseconds delay, Work work, Failure failure = nullptr);

    // True once nothing waits and nothing runs; false when that took longer
    // than the bound.
    bool WaitUntilIdle(std::chrono::milliseconds bound);
    bool IsWorkerThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    using Key = std::pair<Clock::time_point, uint64_t>;
    struct Task
    {
        Work work;
        Failure failure;
    };

    void Run();
    static void RunCaught(Task& task);

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::map<Key, Task> m_Pending;
    uint64_t m_NextSequence = 0;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};
