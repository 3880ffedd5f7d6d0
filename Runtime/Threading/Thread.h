// Thread: an engine thread over POSIX threads, started with an entry function
// and joined by its owner. Every thread started here gets its per-thread
// memory set up and torn down around the entry function.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <ctime>

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    enum ThreadPriority : int32_t
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    // Bit 0 of WaitForExit's flags: ask the thread to quit before joining.
    enum WaitForExitFlags : int
    {
        kWaitForExitSignalQuit = 1,
    };

    Thread();
    // Join first. A thread still holding an OS thread is asked to quit and
    // joined here, so that its body never outlives this object.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // A stack size of 0 takes the system default; the processor mask is
    // accepted but not used.
    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int processorMask = -1);
    void WaitForExit(int flags = 0);
    void SignalQuit();

    bool IsRunning() const { return m_Running.load(); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }

    // Under a policy without a priority range (Linux's default) a thread that
    // lowers its own priority gets a nice value: 19 for low, 10 for below normal.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority.load(); }

    // The name is not copied: it must outlive the thread. The OS gets at most
    // its first kMaxOSNameLength bytes.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    static constexpr int kMaxOSNameLength = 15;

    static void Sleep(double seconds);

    // What Sleep passes to nanosleep: whole seconds rounded down in single
    // precision and the rest at microsecond resolution; never negative.
    static timespec SleepDuration(double seconds);

    // The scheduling priority a priority level maps to, for a thread whose
    // normal priority is normal under a policy ranging minimum..maximum.
    static int PriorityTarget(ThreadPriority priority, int normal, int minimum, int maximum);

private:
    static void* ThreadBody(void* thread);
    // From the owner, through the handle.
    void ApplyPriority();
    // From the thread itself: the nice value under a policy without a range.
    void ApplyOwnPriority();
    void ApplySchedulingPriority(pthread_t handle);

    pthread_t m_Thread{};
    bool m_HasThread = false;
    int m_NormalPriority = 0;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    // Set by the owner or by the thread itself while the other may read it.
    std::atomic<ThreadPriority> m_Priority{kNormalPriority};
    const char* m_Name = nullptr;
};
