// The manager context record (zero when the program is loaded), its class
// binding and its rebinding from the objects in memory.
#include "Runtime/Objects/ManagerContext.h"

#include <algorithm>
#include <map>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/GameManager.h"

namespace
{
// Binds one manager object to each slot, matching by a class ID that InitializeManagerContext
// looks up from the slot's class name. That lookup has to run before either binding function.
// ValidateGlobalManagers binds what is loaded and returns a text of what is wrong, while
// RebindManagerContext wakes waiting managers, settles duplicates and creates what is absent. Both
// overwrite every slot of the shared record that the accessors read.
constinit ManagerContext g_Context = {};

// The position in this table is the slot number, so the order must agree with the slot numbers
// callers use. The names also appear in the messages below.
constexpr const char* kSlotClassNames[ManagerContext::kSlotCount] = {
    "PlayerSettings", "InputManager",   "TagManager",    "AudioManager",
    "ScriptMapper",   "MonoManager",    "GraphicsSettings", "TimeManager",
    "DelayedCallManager", "PhysicsManager", "BuildSettings", "QualitySettings",
    "ResourceManager", "NetworkManager", "MasterServerInterface", "NavMeshAreas",
    "Physics2DSettings", "RuntimeInitializeOnLoadManager", "CloudWebServicesManager", "SceneSettings",
    "RenderSettings", "HaloManager", "LightmapSettings", "NavMeshSettings",
};

constexpr int kAwakeAfterSceneLoad = 3;

ObjectPointerList AllGameManagers()
{
    ObjectPointerList managers;
    Object::FindAllDerivedObjects(GameManager::kClassID, &managers, false);
    return managers;
}
}  // namespace

ManagerContext& GetManagerContext() { return g_Context; }

// The slot must lie between 0 and kSlotCount - 1.
Object* GetManagerFromContext(int slot) { return g_Context.managers[slot]; }

void SetManagerPtrInContext(int slot, Object* manager) { g_Context.managers[slot] = manager; }

const char* GetManagerSlotClassName(int slot) { return kSlotClassNames[slot]; }

void InitializeManagerContext()
{
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
        g_Context.classIDs[slot] = Object::StringToClassID(kSlotClassNames[slot]);
}

// Answers null when the class cannot be produced; RebindManagerContext then stores that null in
// the slot.
Object* CreateManagerFromCode(int classID)
{
    Object* manager = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeFromLoad(0);
    manager->SetName(Object::ClassIDToString(classID));
    return manager;
}

std::string ValidateGlobalManagers()
{
    const ObjectPointerList managers = AllGameManagers();
    std::string missing;
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
    {
        const int classID = g_Context.classIDs[slot];
        Object* found = nullptr;
        int count = 0;
        if (classID != -1)
        {
            for (Object* manager : managers)
            {
                // Derived classes count as well, unlike in RebindManagerContext, which looks up
                // the exact class.
                if (manager->IsDerivedFrom(classID))
                {
                    found = manager;
                    ++count;
                }
            }
        }
        // Several candidates leave the slot null just as none does; no choice is made here.
        g_Context.managers[slot] = count == 1 ? found : nullptr;
        // Slots from kGlobalSlotCount on are bound but not reported. If two global slots fail, the
        // text reads for example " Missing InputManager Too many instances of TimeManager"; an
        // empty text means no global slot with a known class failed.
        if (classID == -1 || count == 1 || slot >= ManagerContext::kGlobalSlotCount)
            continue;
        missing += count == 0 ? " Missing " : " Too many instances of ";
        missing += kSlotClassNames[slot];
    }
    return missing;
}

void RebindManagerContext(InstanceIDList& waitingManagers)
{
    // Sorting makes the managers wake in ascending ID order, whatever order they were queued in.
    std::sort(waitingManagers.begin(), waitingManagers.end());
    for (int32_t instanceID : waitingManagers)
    {
        // An ID that no longer leads to an object is skipped.
        if (Object* manager = Object::IDToPointer(instanceID))
            manager->AwakeFromLoad(kAwakeAfterSceneLoad);
    }
    // Empties the caller's list, so the next call does not wake the same managers again.
    waitingManagers.clear();

    // The lowest instance ID of each exact class, so that a choice among
    // several managers is the same on every run.
    using Choice = std::pair<Object*, int>;
    std::map<int, Choice, std::less<int>, stl_allocator<std::pair<const int, Choice>>> byClass;
    for (Object* manager : AllGameManagers())
    {
        // A new entry starts at count 0 and the increment below makes it 1. IDs 40, 12 and 30 of
        // one class end as the object with ID 12 and a count of 3.
        auto [entry, inserted] = byClass.try_emplace(manager->GetCachedClassID(), manager, 0);
        ++entry->second.second;
        if (!inserted && manager->GetInstanceID() < entry->second.first->GetInstanceID())
            entry->second.first = manager;
    }
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
    {
        const int classID = g_Context.classIDs[slot];
        if (classID == -1)
        {
            g_Context.managers[slot] = nullptr;
            continue;
        }
        const auto found = byClass.find(classID);
        if (found == byClass.end())
        {
            g_Context.managers[slot] = CreateManagerFromCode(classID);
            continue;
        }
        // Duplicates are only logged; the one with the lowest ID is still bound.
        if (found->second.second > 1)
            LogError(FormatString("Multiple managers are loaded of type: %s", kSlotClassNames[slot]).c_str());
        g_Context.managers[slot] = found->second.first;
    }
}

// Appends in slot order and keeps what the list already holds.
void CollectLevelGameManagerIDs(InstanceIDList& instanceIDs)
{
    for (Object* manager : g_Context.managers)
    {
        if (manager != nullptr && manager->IsDerivedFrom(LevelGameManager::kClassID))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}
