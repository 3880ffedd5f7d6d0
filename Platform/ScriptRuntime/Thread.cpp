// Thread attachment: one thread object per attached thread, kept in a
// thread-local slot with a counted reference until the thread detaches.
#include "Platform/ScriptRuntime/Thread.h"

#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Core/LogMessage.h"

namespace ostrac
{
namespace
{
thread_local Thread* t_CurrentThread = nullptr;
} // namespace

Thread* ThreadCurrent() { return t_CurrentThread; }

Thread* ThreadAttach()
{
    if (t_CurrentThread == nullptr)
        t_CurrentThread = New<Thread>().Detach();
    return t_CurrentThread;
}

void ThreadDetach(Thread* thread)
{
    if (thread == nullptr || thread != t_CurrentThread)
    {
        LogError("A thread can only detach itself from the script runtime");
        return;
    }
    t_CurrentThread = nullptr;
    ReleaseObject(thread);
}

} // namespace ostrac
