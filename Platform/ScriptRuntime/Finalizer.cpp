// The finalization queue and the safe-point run of finalizers.
#include "Platform/ScriptRuntime/Finalizer.h"

#include <utility>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectPrefix.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Core/ThreadId.h"

namespace ostrac
{
namespace
{
struct FinalizationQueue
{
    Mutex mutex;
    // Objects whose last reference went on another thread.
    MetadataVector<Object*> pending;
    // Those whose last reference went on the main thread: the only thread
    // that queues here and runs the finalizers, so it needs no lock.
    MetadataVector<Object*> pendingOnMainThread;
};

FinalizationQueue& GetQueue()
{
    static FinalizationQueue queue;
    return queue;
}
}  // namespace

void FinalizeObject(Object* object) noexcept
{
    ObjectPrefix* prefix = PrefixOf(object);
    uint32_t state = prefix->state.load(std::memory_order_acquire);
    prefix->state.store((state & ~kObjectFinalizePending) | kObjectFinalized, std::memory_order_release);
    for (Class* klass = object->GetClass(); klass != nullptr; klass = klass->GetParent())
    {
        Method* finalizer = klass->GetFinalizer();
        if (finalizer == nullptr)
            continue;
        Ref<Exception> exception;
        CallScript([&] { finalizer->GetThunk()(finalizer->GetFunction(), object, nullptr); }, &exception);
        if (exception)
        {
            LogError(FormatString("The finalizer of %s.%s threw %s: %s", klass->GetNamespace(), klass->GetName(),
                                  exception->GetClass()->GetName(), StringToUtf8(exception->GetMessage()).c_str())
                         .c_str());
        }
    }
}

void QueueForFinalization(Object* object) noexcept
{
    PrefixOf(object)->state.fetch_or(kObjectFinalizePending, std::memory_order_acq_rel);
    FinalizationQueue& queue = GetQueue();
    if (CurrentThreadIsMainThread())
    {
        queue.pendingOnMainThread.push_back(object);
        return;
    }
    Mutex::AutoLock lock(queue.mutex);
    queue.pending.push_back(object);
}

int32_t RunPendingFinalizers() noexcept
{
    if (!CurrentThreadIsMainThread())
    {
        LogError("Script finalizers run on the main thread only");
        return 0;
    }
    FinalizationQueue& queue = GetQueue();
    MetadataVector<Object*> batch;
    batch.swap(queue.pendingOnMainThread);
    {
        Mutex::AutoLock lock(queue.mutex);
        batch.insert(batch.end(), queue.pending.begin(), queue.pending.end());
        queue.pending.clear();
    }
    for (Object* object : batch)
    {
        // Revived for the finalizers; the last release destroys it (unless a finalizer kept it).
        PrefixOf(object)->referenceCount.store(1, std::memory_order_release);
        Ref<Object> held = Ref<Object>::Adopt(object);
        FinalizeObject(object);
    }
    return static_cast<int32_t>(batch.size());
}

} // namespace ostrac
