// The manager index of a file and the two roads that fill the context from it.
#include "Runtime/Player/GlobalManagerLoading.h"

#include <algorithm>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

namespace
{
// Fills the manager context's slots with objects stored in a data file. Both loaders build an
// index of class and instance IDs sorted by class, then look up the class that the context names
// for a slot. PreloadGlobalManagers takes a short fixed list and stops at the first failure, while
// PlayerLoadGlobalManagers walks the global slots and creates what the file lacks.
struct IndexEntry
{
    int32_t classID;
    int32_t instanceID;
};
using ManagerIndex = std::vector<IndexEntry, stl_allocator<IndexEntry, kMemTempAllocId>>;

// The settings managers, in the order they are preloaded.
constexpr int kPreloadedSlots[] = {0, 1, 10, 6, 11, 17, 18};

ManagerIndex LoadManagerIndex(ManagerIndexSource& source, const char* path)
{
    ManagerIndex index;
    source.Lock();
    for (const ManagerIndexSource::StoredObject& stored : source.ListObjects(path))
    {
        // The class is tested first because GetInstanceID makes a mapping when there is none;
        // other objects get no mapping here.
        if (Object::ClassDerivesFrom(stored.classID, GlobalGameManager::kClassID))
            index.push_back(IndexEntry{stored.classID, source.GetInstanceID(path, stored.localFileID)});
    }
    // The binary search in FindManagerInIndex relies on this order. Stability keeps equal classes
    // in file order: stored classes 9, 3, 9 become 3, 9, 9, and a lookup of 9 finds the one stored
    // first.
    std::stable_sort(index.begin(), index.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.classID < b.classID; });
    source.Unlock();
    return index;
}

Object* FindManagerInIndex(const ManagerIndex& index, int classID)
{
    const auto found = std::lower_bound(index.begin(), index.end(), classID,
                                        [](const IndexEntry& entry, int id) { return entry.classID < id; });
    // The search stops at the first entry not below the wanted class, which may be a different
    // one: 5 in 3, 9, 9 stops at 9 and gives null.
    if (found == index.end() || found->classID != classID)
        return nullptr;
    return InstanceIDToObject(found->instanceID);
}
}  // namespace

std::string PreloadGlobalManagers(ManagerIndexSource& source, const char* path)
{
    const ManagerIndex index = LoadManagerIndex(source, path);
    int position = 0;
    for (int slot : kPreloadedSlots)
    {
        const int classID = GetManagerContext().classIDs[slot];
        Object* manager = FindManagerInIndex(index, classID);
        SetManagerPtrInContext(slot, manager);
        // The slot has been written by now, even with null, and earlier slots keep their managers.
        // The message gives the slot and its place in the list: a failure of slot 10 reads "#10
        // i=2".
        if (manager == nullptr || !manager->IsDerivedFrom(classID))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, position);
        ++position;
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(ManagerIndexSource& source, const char* path)
{
    const ManagerIndex index = LoadManagerIndex(source, path);
    for (int slot = 0; slot < ManagerContext::kGlobalSlotCount; ++slot)
    {
        const int classID = GetManagerContext().classIDs[slot];
        Object* manager = nullptr;
        // A class ID of -1 marks a slot without a manager; it is set to null and nothing is
        // created.
        if (classID != -1)
        {
            manager = FindManagerInIndex(index, classID);
            if (manager == nullptr)
            {
                manager = CreateManagerFromCode(classID);
                PrintConsole("Loading manager failed, creating from code %d\n", classID);
            }
        }
        SetManagerPtrInContext(slot, manager);
    }
    const std::string missing = ValidateGlobalManagers();
    if (!missing.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", missing.c_str());
    Object::SkipReservedInstanceIDs();
    return std::string();
}

void DestroyLevelGameManagers()
{
    InstanceIDList levelManagers;
    CollectLevelGameManagerIDs(levelManagers);
    // IDs are resolved one at a time, so a manager that went with an earlier one leaves no stale
    // pointer here.
    for (int32_t instanceID : levelManagers)
        DestroyObjectWithChecks(Object::IDToPointer(instanceID), false);
}
