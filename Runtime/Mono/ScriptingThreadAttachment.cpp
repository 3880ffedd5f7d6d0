// The thread-attachment table under its own mutex.
#include "Runtime/Mono/ScriptingThreadAttachment.h"

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/ThreadId.h"

namespace
{
// Records in a fixed table which threads are attached to the script runtime and how many times
// each has asked. Attaching finds or takes the calling thread's slot, and detaching looks the slot
// up by thread again, so callers pass no token between the two. Both hold the mutex throughout,
// and the two find helpers rely on it being held.
struct ScriptingThreadSlot
{
    // Decides whether the other fields mean anything, since a pthread ID has no reserved value for
    // no thread.
    bool used = false;
    ThreadID thread{};
    ScriptingThreadPtr attachment = nullptr;
    int count = 0;
};

Mutex g_SlotMutex;
ScriptingThreadSlot g_Slots[kScriptingThreadSlotCount];

ScriptingThreadSlot* FindSlotOf(ThreadID thread)
{
    for (ScriptingThreadSlot& slot : g_Slots)
    {
        if (slot.used && pthread_equal(slot.thread, thread))
            return &slot;
    }
    return nullptr;
}

ScriptingThreadSlot* FindFreeSlot()
{
    for (ScriptingThreadSlot& slot : g_Slots)
    {
        if (!slot.used)
            return &slot;
    }
    return nullptr;
}
}  // namespace

ScriptingThreadPtr AttachCurrentThreadToScripting()
{
    Mutex::AutoLock lock(g_SlotMutex);
    const ThreadID self = CurrentThreadID();
    // The caller's own slot first: a thread holding a later slot must never
    // take a freed earlier one and attach twice.
    if (ScriptingThreadSlot* own = FindSlotOf(self))
    {
        ++own->count;
        return own->attachment;
    }
    ScriptingThreadSlot* slot = FindFreeSlot();
    if (slot == nullptr)
        return nullptr;
    slot->used = true;
    slot->thread = self;
    slot->attachment = ScriptingThreadAttach();
    slot->count = 1;
    return slot->attachment;
}

bool DetachCurrentThreadFromScripting()
{
    Mutex::AutoLock lock(g_SlotMutex);
    ScriptingThreadSlot* slot = FindSlotOf(CurrentThreadID());
    if (slot == nullptr)
        return false;
    // After two nested attaches the count is 2: the first detach leaves 1 and the thread stays
    // attached, the second reaches 0 and detaches it.
    if (--slot->count == 0)
    {
        // Detached before the slot is reset, because the reset clears the attachment pointer.
        ScriptingThreadDetach(slot->attachment);
        *slot = ScriptingThreadSlot();
    }
    return true;
}
