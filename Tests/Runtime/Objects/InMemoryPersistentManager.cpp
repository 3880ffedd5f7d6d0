// The in-memory persistent manager.
#include "InMemoryPersistentManager.h"

#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/Object.h"

// Keeps stored objects in two maps that mirror each other: m_Files leads from path and local ID to
// the instance ID, m_Objects leads back to path, local ID and class. This method fills both and
// MakeObjectUnpersistent empties both, so an edit to one must be matched in the other.
// GetOrProduceForThread falls back on LoadObject, which asks IsLoadableFromDisk before producing.
// The two identifier conversions depend on the file and references set by SetFileBeingRead.
int32_t InMemoryPersistentManager::InstanceIDForPathAndLocalID(const char* path, int64_t localID)
{
    StoredFile& file = m_Files[path];
    auto found = file.instanceIDs.find(localID);
    if (found != file.instanceIDs.end())
        return found->second;
    // Raised before use, so the IDs run 2, 4, 6 and 0 stays free to mean no object. The counter
    // never goes back, so a dropped ID is not handed out again.
    m_HighestInstanceID += 2;
    file.instanceIDs.emplace(localID, m_HighestInstanceID);
    StoredObject& stored = m_Objects[m_HighestInstanceID];
    stored.path = path;
    stored.localID = localID;
    return m_HighestInstanceID;
}

int32_t InMemoryPersistentManager::AddStoredObject(const char* path, int64_t localID, int classID)
{
    const int32_t instanceID = InstanceIDForPathAndLocalID(path, localID);
    // Declaring the same path and local ID again keeps the instance ID and replaces the class.
    m_Objects[instanceID].classID = classID;
    return instanceID;
}

void InMemoryPersistentManager::SetFileBeingRead(const char* path, const std::vector<std::string>& externalReferences)
{
    m_FileBeingRead = path;
    m_ExternalReferences.clear();
    for (const std::string& reference : externalReferences)
        m_ExternalReferences.emplace_back(reference.c_str());
}

bool InMemoryPersistentManager::WasRemovedFromFile(const char* path, int64_t localID) const
{
    // Looks up with find, so asking about an unknown path doesn't create a file entry.
    auto file = m_Files.find(path);
    return file != m_Files.end() && file->second.removed.count(localID) != 0;
}

bool InMemoryPersistentManager::IsLoadableFromDisk(int32_t instanceID)
{
    auto found = m_Objects.find(instanceID);
    if (found == m_Objects.end())
        return false;
    const ClassInfo* info = Object::ClassIDToClassInfo(found->second.classID);
    return info != nullptr && !info->isAbstract;
}

Object* InMemoryPersistentManager::LoadObject(int32_t instanceID)
{
    // An object already in memory is returned as it is, without being reset.
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    if (!IsLoadableFromDisk(instanceID))
        return nullptr;
    // The index operator can't add an entry here, because IsLoadableFromDisk has just found one.
    Object* object = Object::Produce(m_Objects[instanceID].classID, instanceID, kMemBaseObjectId, kCreateAndRegister);
    if (object == nullptr)
        return nullptr;
    object->SetIsPersistent(true);
    object->Reset();
    return object;
}

Object* InMemoryPersistentManager::GetOrProduceForThread(int32_t instanceID)
{
    // The lock covers the lookup alone and is released before LoadObject runs.
    LockObjectCreation();
    Object* object = Object::IDToPointer(instanceID);
    UnlockObjectCreation();
    return object != nullptr ? object : LoadObject(instanceID);
}

Object* InMemoryPersistentManager::FindCompletedPendingObject(int32_t) { return nullptr; }

void InMemoryPersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode)
{
    Object* object = Object::IDToPointer(instanceID);
    // An object in memory that isn't persistent ends the call. With no object in memory, the
    // stored entry is still dropped.
    if (object != nullptr && !object->IsPersistent())
        return;
    auto found = m_Objects.find(instanceID);
    if (found != m_Objects.end())
    {
        StoredFile& file = m_Files[found->second.path];
        // Mode 1 also notes the removal for WasRemovedFromFile; other modes just drop the mapping.
        if (mode == 1)
            file.removed.insert(found->second.localID);
        // The local ID is read through the iterator, so m_Objects is erased last.
        file.instanceIDs.erase(found->second.localID);
        m_Objects.erase(found);
    }
    if (object != nullptr)
        object->SetIsPersistent(false);
}

LocalIdentifier InMemoryPersistentManager::InstanceIDToLocalIdentifier(int32_t instanceID)
{
    auto found = m_Objects.find(instanceID);
    if (instanceID == 0 || found == m_Objects.end())
        return LocalIdentifier();
    LocalIdentifier identifier;
    identifier.m_PathID = found->second.localID;
    if (found->second.path == m_FileBeingRead)
        return identifier;
    size_t index = 0;
    while (index < m_ExternalReferences.size() && m_ExternalReferences[index] != found->second.path)
        ++index;
    if (index == m_ExternalReferences.size())
        m_ExternalReferences.push_back(found->second.path);
    // File IDs count from 1. With references a and b, an object in b gets 2, and one in a new file
    // c is appended and gets 3.
    identifier.m_FileID = static_cast<int32_t>(index + 1);
    return identifier;
}

int32_t InMemoryPersistentManager::LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    if (pathID == 0)
        return 0;
    if (fileID == 0)
        return InstanceIDForPathAndLocalID(m_FileBeingRead.c_str(), pathID);
    if (fileID < 0 || static_cast<size_t>(fileID) > m_ExternalReferences.size())
        return 0;
    // A reference to an object not seen before gets a mapping and an ID here, though no class is
    // declared for it yet.
    return InstanceIDForPathAndLocalID(m_ExternalReferences[static_cast<size_t>(fileID) - 1].c_str(), pathID);
}
