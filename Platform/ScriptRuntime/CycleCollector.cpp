// Cycle collection by counting: an object considered receives some of its
// counted references from the other objects considered; one that has more
// counted references than that is held from outside (engine code, a C++
// local, a GC handle, a static field) and is a root. The liveness walk from
// the roots and the static fields spares everything they reach; what is left
// is only held by itself. The registry stays locked while the graph is read,
// so no object is destroyed under the reading.
#include "Platform/ScriptRuntime/CycleCollector.h"

#include <span>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Finalizer.h"
#include "Platform/ScriptRuntime/Liveness.h"
#include "Platform/ScriptRuntime/ObjectPrefix.h"
#include "Platform/ScriptRuntime/ObjectRegistry.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"
#include "Platform/ScriptRuntime/WeakRef.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/ThreadId.h"

namespace ostrac
{
namespace
{
constexpr int32_t kWalkBatch = 4096;

// Touched by the main thread only.
struct CollectorState
{
    bool collecting = false;
    uint64_t registeredAtLastCollection = 0;
};

CollectorState& GetCollector()
{
    static CollectorState collector;
    return collector;
}

using ObjectList = MetadataVector<Object*>;

bool IsConsidered(const Object* object)
{
    return (PrefixOf(object)->state.load(std::memory_order_relaxed) & kObjectCollecting) != 0;
}

void StopConsidering(Object* object)
{
    PrefixOf(object)->state.fetch_and(~kObjectCollecting, std::memory_order_relaxed);
}

void CountReferenceFromSlot(void* slot, void*)
{
    Object* target = LoadReference(slot);
    if (target != nullptr && IsConsidered(target))
        ++PrefixOf(target)->collectorCount;
}

// Each considered object's count of the references it receives from the others.
void CountReferencesAmong(std::span<Object* const> objects)
{
    for (Object* object : objects)
        PrefixOf(object)->collectorCount = 0;
    for (Object* object : objects)
        VisitReferenceSlots(object, &CountReferenceFromSlot, nullptr);
}

// `ownHolds`: the references the collector itself holds on the object.
bool HeldFromOutside(const Object* object, int32_t ownHolds)
{
    return GetObjectReferenceCount(object) - ownHolds > PrefixOf(object)->collectorCount;
}

void StopConsideringReached(Object** objects, int32_t count, void*)
{
    for (int32_t i = 0; i < count; ++i)
        StopConsidering(objects[i]);
}

bool WaitsForFinalizer(const Object* object)
{
    return (PrefixOf(object)->state.load(std::memory_order_acquire) & kObjectFinalizePending) != 0;
}

// Runs with the registry locked. An object at count 0 that no finalizer
// waits for is being destroyed on another thread and is left alone; one
// waiting for its finalizer is a root, since its finalizer may use what it holds.
void FindUnreachable(std::span<Object* const> registered, void* garbageList)
{
    ObjectList considered;
    considered.reserve(registered.size());
    for (Object* object : registered)
    {
        if (GetObjectReferenceCount(object) > 0 || WaitsForFinalizer(object))
        {
            PrefixOf(object)->state.fetch_or(kObjectCollecting, std::memory_order_relaxed);
            considered.push_back(object);
        }
    }
    CountReferencesAmong(considered);
    LivenessState* walk = LivenessBegin(nullptr, kWalkBatch, &StopConsideringReached, nullptr);
    LivenessFromStatics(walk);
    for (Object* object : considered)
    {
        if (WaitsForFinalizer(object) || HeldFromOutside(object, 0))
            LivenessFromRoot(object, walk);
    }
    LivenessEnd(walk);
    ObjectList& garbage = *static_cast<ObjectList*>(garbageList);
    for (Object* object : considered)
    {
        if (!IsConsidered(object))
            continue;
        // Its last reference may have gone on another thread meanwhile.
        if (RetainIfAlive(object))
            garbage.push_back(object);
        else
            StopConsidering(object);
    }
}

// Whether every reference into the garbage still comes from the garbage:
// another thread may have taken one meanwhile, or a finalizer stored one.
bool StillUnreachable(const ObjectList& garbage)
{
    CountReferencesAmong(garbage);
    for (Object* object : garbage)
    {
        if (HeldFromOutside(object, 1))
            return false;
    }
    return true;
}

void Spare(const ObjectList& garbage)
{
    for (Object* object : garbage)
        StopConsidering(object);
    for (Object* object : garbage)
        ReleaseObject(object);
}

void ClearSlot(void* slot, void*) { StoreReference(slot, nullptr); }

// The collector holds one reference on each object throughout, so clearing
// the slots frees nothing of the garbage before the holds are dropped, and
// each object then meets its last reference exactly once.
int32_t Reclaim(const ObjectList& garbage)
{
    for (Object* object : garbage)
        ClearWeakReferences(object);
    for (Object* object : garbage)
    {
        uint32_t state = PrefixOf(object)->state.load(std::memory_order_acquire);
        if (object->GetClass()->HasFinalizer() && (state & kObjectFinalized) == 0)
            FinalizeObject(object);
    }
    if (!StillUnreachable(garbage))
    {
        Spare(garbage);
        return 0;
    }
    for (Object* object : garbage)
        StopConsidering(object);
    for (Object* object : garbage)
        VisitReferenceSlots(object, &ClearSlot, nullptr);
    for (Object* object : garbage)
        ReleaseObject(object);
    return static_cast<int32_t>(garbage.size());
}
}  // namespace

int32_t CollectCycles() noexcept
{
    if (!CurrentThreadIsMainThread())
    {
        LogError("Script object cycles are collected on the main thread only");
        return 0;
    }
    CollectorState& collector = GetCollector();
    if (collector.collecting)
        return 0;
    collector.collecting = true;
    collector.registeredAtLastCollection = GetRegisteredObjectTotal();
    ObjectList garbage;
    ScanRegisteredObjects(&FindUnreachable, &garbage);
    int32_t reclaimed = 0;
    if (StillUnreachable(garbage))
        reclaimed = Reclaim(garbage);
    else
        Spare(garbage);
    collector.collecting = false;
    return reclaimed;
}

int32_t CollectGarbage() noexcept
{
    int32_t count = RunPendingFinalizers();
    count += CollectCycles();
    return count + RunPendingFinalizers();
}

void RunSafePoint() noexcept
{
    RunPendingFinalizers();
    if (GetRegisteredObjectTotal() - GetCollector().registeredAtLastCollection >= kObjectsBetweenFrameCollections)
    {
        CollectCycles();
        RunPendingFinalizers();
    }
}

}  // namespace ostrac
