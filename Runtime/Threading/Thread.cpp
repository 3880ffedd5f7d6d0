// Thread: start, name, priority, quit request, join and sleep over POSIX threads.
#include "Runtime/Threading/Thread.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Memory/MemoryHub.h"

namespace
{
const char* NameForLog(const char* name) { return name != nullptr ? name : ""; }

// Under a policy with a single priority (Linux's default) a thread is ranked
// by its own nice value; an unprivileged thread can only lower itself, so
// the levels above normal keep the nice value the thread has.
int NiceValueOf(Thread::ThreadPriority priority)
{
    switch (priority)
    {
        case Thread::kLowPriority:
            return 19;
        case Thread::kBelowNormalPriority:
            return 10;
        default:
            return 0;
    }
}

// The engine thread whose body runs on this OS thread, so that a thread
// changing its own priority never reads the handle its creator is writing.
thread_local const Thread* t_RunningEngineThread = nullptr;
} // namespace

Thread::Thread() = default;

Thread::~Thread()
{
    if (!m_HasThread)
        return;
    LogError(FormatString("Thread '%s' was destroyed before it was joined", NameForLog(m_Name)).c_str(), __LINE__);
    WaitForExit(kWaitForExitSignalQuit);
}

void* Thread::ThreadBody(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    InitializeThreadMemory();
    if (thread->m_Name != nullptr)
    {
        // The OS refuses names longer than its limit, so it gets a truncated copy.
        char osName[kMaxOSNameLength + 1];
        const size_t length = strnlen(thread->m_Name, kMaxOSNameLength);
        memcpy(osName, thread->m_Name, length);
        osName[length] = '\0';
        pthread_setname_np(pthread_self(), osName);
    }
    t_RunningEngineThread = thread;
    void* result = thread->m_Entry(thread->m_UserData);
    t_RunningEngineThread = nullptr;
    // The owner may destroy the object as soon as this is seen: last touch.
    thread->m_Running.store(false);
    CleanupThreadMemory();
    return result;
}

void Thread::Run(EntryFunction entry, void* userData, uint32_t stackSize, int)
{
    if (entry == nullptr)
    {
        LogError(FormatString("Thread '%s' was started without an entry function", NameForLog(m_Name)).c_str(),
                 __LINE__);
        return;
    }
    // A second OS thread would lose the first one's handle, which then could never be joined.
    if (m_HasThread)
    {
        LogError(FormatString("Thread '%s' was started again before it was joined", NameForLog(m_Name)).c_str(),
                 __LINE__);
        return;
    }

    m_QuitRequested.store(false);
    m_Entry = entry;
    m_UserData = userData;
    m_Running.store(true);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0 && pthread_attr_setstacksize(&attributes, stackSize) != 0)
        LogError(FormatString("Thread '%s': stack size %u is not accepted, using the system default",
                              NameForLog(m_Name), stackSize)
                     .c_str(),
                 __LINE__);
    // Set before the thread starts, which may already look at it (joining itself).
    m_HasThread = true;
    const int result = pthread_create(&m_Thread, &attributes, ThreadBody, this);
    pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        m_HasThread = false;
        m_Running.store(false);
        LogError(FormatString("Error creating thread '%s': %d", NameForLog(m_Name), result).c_str(), __LINE__);
        return;
    }

    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_NormalPriority = parameters.sched_priority;
    if (m_Priority.load() != kNormalPriority)
        ApplyPriority();
}

void Thread::WaitForExit(int flags)
{
    if (m_Running.load() && (flags & kWaitForExitSignalQuit) != 0)
        m_QuitRequested.store(true);

    if (!m_HasThread)
    {
        m_Running.store(false);
        return;
    }
    // The handle is kept so that another thread can still join this one.
    if (pthread_equal(m_Thread, pthread_self()))
    {
        LogError(FormatString("***Thread '%s' tried to join itself!***", NameForLog(m_Name)).c_str(), __LINE__);
        return;
    }
    const int result = pthread_join(m_Thread, nullptr);
    if (result != 0)
        LogError(FormatString("Error joining threads: %d", result).c_str(), __LINE__);
    m_HasThread = false;
    m_Running.store(false);
}

void Thread::SignalQuit() { m_QuitRequested.store(true); }

void Thread::SetPriority(ThreadPriority priority)
{
    if (m_Priority.exchange(priority) == priority)
        return;
    if (t_RunningEngineThread == this)
        ApplyOwnPriority();
    else if (m_HasThread && m_Running.load())
        ApplyPriority();
}

int Thread::PriorityTarget(ThreadPriority priority, int normal, int minimum, int maximum)
{
    switch (priority)
    {
    case kHighPriority:
        return maximum;
    case kNormalPriority:
        return normal;
    case kBelowNormalPriority:
        return minimum + (normal - minimum) / 2;
    default:
        return minimum;
    }
}

void Thread::ApplyPriority() { ApplySchedulingPriority(m_Thread); }

void Thread::ApplyOwnPriority()
{
    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(pthread_self(), &policy, &parameters) != 0)
        return;
    if (sched_get_priority_min(policy) != sched_get_priority_max(policy))
    {
        ApplySchedulingPriority(pthread_self());
        return;
    }
    // The nice value belongs to the calling thread only, so a thread applies it to itself.
    const int nice = NiceValueOf(m_Priority.load());
    if (nice != 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) != 0)
        LogError(FormatString("Error setting the nice value of thread '%s': %d", NameForLog(m_Name), errno).c_str(),
                 __LINE__);
}

void Thread::ApplySchedulingPriority(pthread_t handle)
{
    int policy = 0;
    sched_param parameters{};
    if (pthread_getschedparam(handle, &policy, &parameters) != 0)
        return;
    const int target = PriorityTarget(m_Priority.load(), m_NormalPriority, sched_get_priority_min(policy),
                                      sched_get_priority_max(policy));
    if (target == parameters.sched_priority)
        return;
    parameters.sched_priority = target;
    const int result = pthread_setschedparam(handle, policy, &parameters);
    if (result != 0)
        LogError(FormatString("Error setting the priority of thread '%s': %d", NameForLog(m_Name), result).c_str(),
                 __LINE__);
}

timespec Thread::SleepDuration(double seconds)
{
    // Negative, NaN and absurdly long requests would make nanosleep fail or
    // the conversions overflow.
    timespec duration{0, 0};
    if (!(seconds > 0.0))
        return duration;
    if (seconds > INT_MAX)
        seconds = INT_MAX;

    const float whole = std::floor(static_cast<float>(seconds));
    const double rest = seconds - whole;
    // Single-precision rounding can leave rest just outside 0..1.
    long microseconds = rest > 0.0 ? static_cast<long>(rest * 1000000.0) : 0;
    if (microseconds > 999999)
        microseconds = 999999;
    duration.tv_sec = static_cast<time_t>(whole);
    duration.tv_nsec = microseconds * 1000;
    return duration;
}

void Thread::Sleep(double seconds)
{
    timespec remaining = SleepDuration(seconds);
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}
