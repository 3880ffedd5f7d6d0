// The resources container: lookups by path and the dependency walk that
// loads what an asset needs before the caller looks at it.
#include "Runtime/Player/Loading/ResourceManager.h"

#include <algorithm>

#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/Loading/ResourceManagerTransfer.h"
#include "Runtime/Support/StringConversion.h"

namespace
{
// Answers two kinds of lookup: a path gives a range of the container, and an instance ID gives a
// dependency record by binary search. The preload walk follows those records recursively in two
// passes that share one visited set. Sorting has to come before any record lookup, because the
// search relies on ascending instance IDs.
constexpr int kResourceManagerSlot = 12;

int SerializedClassIDOf(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}
}  // namespace

ResourceManager::ResourceManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ResourceManager::Range ResourceManager::GetPathRange(std::string_view path) const
{
    const std::string key = ToLowerCopy(path);
    // The iterators point into the container, not at the local key, so the range outlives the key.
    return m_Container.equal_range(std::string_view(key));
}

void ResourceManager::SortDependentAssets()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(),
              [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                  return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
              });
}

const ResourceManager_Dependency* ResourceManager::FindDependencies(int32_t instanceID) const
{
    const auto found = std::lower_bound(
        m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
        [](const ResourceManager_Dependency& record, int32_t id) { return record.m_Object.GetInstanceID() < id; });
    // The search stops at the first record whose ID is not below the wanted one, so equality still
    // has to be tested: with records 10, 20 and 30, looking for 15 lands on 20 and gives null.
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    VisitedSet visited;
    CollectDependencies(instanceID, true, visited);
    // The first pass has already inserted the starting ID if it has a record, so without this the
    // second pass would return at once and load nothing.
    visited.clear();
    CollectDependencies(instanceID, false, visited);
}

// The first pass walks through every record but loads scripts only, so a
// script is in memory before any object that uses it is read.
void ResourceManager::CollectDependencies(int32_t instanceID, bool scriptsOnly, VisitedSet& visited)
{
    if (visited.count(instanceID) != 0)
        return;
    const ResourceManager_Dependency* record = FindDependencies(instanceID);
    if (record == nullptr)
        return;
    // Inserted before the recursion so that cycles end: if A needs B and B needs A, the walk
    // returns when it comes back to A.
    visited.insert(instanceID);
    for (const PPtr<Object>& dependency : record->m_Dependencies)
    {
        const int32_t id = dependency.GetInstanceID();
        if (!scriptsOnly || SerializedClassIDOf(id) == MonoScript::kClassID)
            InstanceIDToObject(id);
        CollectDependencies(id, scriptsOnly, visited);
    }
}

ResourceManager* GetResourceManager()
{
    return DynamicObjectCast<ResourceManager>(GetManagerFromContext(kResourceManagerSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(ResourceManager)
