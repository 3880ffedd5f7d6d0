// Weak references: a shared control block per object that points at the
// object until it is destroyed. Locking and clearing share one mutex, so a
// lock never revives an object whose destruction has begun.
#include "Platform/ScriptRuntime/WeakRef.h"

#include <atomic>

#include "Platform/ScriptRuntime/ObjectPrefix.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace ostrac
{
struct WeakControl
{
    // One for the object itself (until it is destroyed) plus one per WeakRef.
    std::atomic<int32_t> count{1};
    Object* target = nullptr;
};

namespace
{
Mutex& GetWeakMutex()
{
    static Mutex mutex;
    return mutex;
}
} // namespace

WeakControl* AcquireWeakControl(Object* object)
{
    ObjectPrefix* prefix = PrefixOf(object);
    Mutex::AutoLock lock(GetWeakMutex());
    WeakControl* control = prefix->weak.load(std::memory_order_acquire);
    if (control == nullptr)
    {
        control = LabelNewObject<WeakControl>(kMemScriptingNativeRuntime);
        control->target = object;
        prefix->weak.store(control, std::memory_order_release);
    }
    control->count.fetch_add(1, std::memory_order_relaxed);
    return control;
}

void ShareWeakControl(WeakControl* control) noexcept { control->count.fetch_add(1, std::memory_order_relaxed); }

void ReleaseWeakControl(WeakControl* control) noexcept
{
    if (control != nullptr && control->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        LabelDeleteObject(control, kMemScriptingNativeRuntime);
}

Object* LockWeakControl(WeakControl* control) noexcept
{
    Mutex::AutoLock lock(GetWeakMutex());
    if (control->target == nullptr)
        return nullptr;
    return RetainIfAlive(control->target) ? control->target : nullptr;
}

void ClearWeakReferences(Object* object) noexcept
{
    ObjectPrefix* prefix = PrefixOf(object);
    if (prefix->weak.load(std::memory_order_acquire) == nullptr)
        return;
    WeakControl* control;
    {
        Mutex::AutoLock lock(GetWeakMutex());
        control = prefix->weak.exchange(nullptr, std::memory_order_acq_rel);
        control->target = nullptr;
    }
    ReleaseWeakControl(control);
}

} // namespace ostrac
