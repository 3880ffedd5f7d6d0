// One run of unloading unused assets, timed step by step.
#include "Runtime/Player/Loading/UnloadUnusedAssets.h"

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/BatchDelete.h"
#include "Runtime/Player/Loading/GenericSlowGarbageCollector.h"
#include "Runtime/Player/Loading/UnusedAssetCollection.h"

namespace
{
// Runs a mark-and-delete pass over the loaded objects. Entries are gathered with their first roots
// marked, the unmarked ones are mapped by instance ID, marking spreads from the managers and the
// root stack, and what is still unmarked is deleted. The steps share one collection and depend on
// this order: manager roots are found through the mapping, and deletion reads the marks.
float MillisecondsSince(MonotonicTicks start)
{
    // Ticks become seconds and then milliseconds: a difference worth 2,500,000 ns is 0.0025 s and
    // returns 2.5.
    const double seconds = static_cast<double>(TicksToNanoseconds(GetMonotonicTicks() - start)) * 1e-9;
    return static_cast<float>(seconds) * 1000.0f;
}

void MarkManagerRoots(UnusedAssetCollection& collection)
{
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
    {
        Object* manager = GetManagerFromContext(slot);
        if (manager == nullptr)
            continue;
        // A manager missing from the map is either marked already or has no entry, so nothing is
        // left to do for it.
        auto found = collection.mapping.find(manager->GetInstanceID());
        if (found != collection.mapping.end())
            MarkEntry(collection, found->second, collection.rootStack);
    }
}

void MarkObjects(UnusedAssetCollection& collection)
{
    // The managers must be on the shared root stack before the collector marks from the roots, or
    // what only they reference would not be reached through them.
    MarkManagerRoots(collection);
    GenericSlowGarbageCollector collector(collection);
    collector.BeginScriptHeapWalk();
    collector.MarkFromRoots();
    collector.EndScriptHeapWalk();
}

// Script objects hear of their unloading first; one that destroys itself
// meanwhile is gone from the map and skipped by the deletion.
void DeleteUnmarkedObjects(const UnusedAssetCollection& collection)
{
    // Holds IDs rather than pointers, since a callback below may destroy objects later in the
    // list; each ID is looked up again just before its use.
    DynamicArray<int32_t> unused(kMemTempAllocId);
    for (const UnusedAssetEntry& entry : collection.entries)
    {
        if (!entry.IsMarked())
            unused.push_back(entry.object->GetInstanceID());
    }
    for (size_t i = 0; i < unused.size(); ++i)
    {
        auto* behaviour = DynamicObjectCast<MonoBehaviour>(Object::IDToPointer(unused[i]));
        if (behaviour != nullptr && behaviour->GetCachedClassID() == kUnusedAssetMonoBehaviour)
            UnloadScriptableObjectCallback(*behaviour);
    }
    BatchDeleteObjects(unused.data(), static_cast<int>(unused.size()));
}
}  // namespace

void UnloadUnusedAssets()
{
    const MonotonicTicks start = GetMonotonicTicks();
    const int objectsBefore = static_cast<int>(Object::GetLoadedObjectCount());
    UnusedAssetCollection collection;

    MonotonicTicks stepStart = GetMonotonicTicks();
    FindLiveObjects(collection);
    const float findLiveObjects = MillisecondsSince(stepStart);

    stepStart = GetMonotonicTicks();
    CreateObjectMapping(collection);
    const float createObjectMapping = MillisecondsSince(stepStart);

    stepStart = GetMonotonicTicks();
    MarkObjects(collection);
    const float markObjects = MillisecondsSince(stepStart);

    // An object loaded after the entries were gathered has no entry, so this run can't delete it.
    // The mismatch is only logged, and the deletion still goes ahead.
    if (static_cast<int>(Object::GetLoadedObjectCount()) != objectsBefore)
        LogError("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    stepStart = GetMonotonicTicks();
    DeleteUnmarkedObjects(collection);
    const float deleteObjects = MillisecondsSince(stepStart);

    // The reported number is the difference of two totals, not the length of the deletion list:
    // 1200 objects before and 900 now print 300.
    const int objectsNow = static_cast<int>(Object::GetLoadedObjectCount());
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 objectsBefore - objectsNow, objectsNow);
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f "
                 "ms)\n\n",
                 MillisecondsSince(start), findLiveObjects, createObjectMapping, markObjects, deleteObjects);
}
