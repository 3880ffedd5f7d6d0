// The calling thread's identity and the main thread recorded at start-up.
#include "Runtime/Core/ThreadId.h"

#include <atomic>

namespace
{
// A flag guards the recorded main thread ID, so the checks can tell "not recorded yet" from
// "another thread".
std::atomic<bool> g_MainThreadRecorded{false};
ThreadID g_MainThreadID;
}

ThreadID CurrentThreadID() { return pthread_self(); }

void RecordMainThreadID()
{
    g_MainThreadID = pthread_self();
    // Released after the ID is written, so a thread that sees the flag reads the finished ID.
    g_MainThreadRecorded.store(true, std::memory_order_release);
}

bool CurrentThreadIsMainThread()
{
    return g_MainThreadRecorded.load(std::memory_order_acquire) && pthread_equal(g_MainThreadID, pthread_self());
}

bool CurrentThreadMayBeMainThread()
{
    return !g_MainThreadRecorded.load(std::memory_order_acquire) || pthread_equal(g_MainThreadID, pthread_self());
}
