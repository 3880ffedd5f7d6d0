// Script threads: a thread must be attached (it then has its thread object)
// before it runs script code. The runtime attaches the main thread when it
// starts; other threads attach themselves and detach before they end.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class Thread : public Object
{
};

// The calling thread's thread object; null when the thread is not attached.
Thread* ThreadCurrent();
// Attaches the calling thread (once; later calls return the same object).
Thread* ThreadAttach();
// Detaches the calling thread, which must be the thread of the object given.
void ThreadDetach(Thread* thread);
} // namespace ostrac
