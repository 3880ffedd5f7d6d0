/*
 * Adapts the persistent manager to the index-source interface by forwarding each call to it,
 * locking included, and joins its two parallel ID arrays into one list of stored objects.
 */
#include "Runtime/Player/PersistentManagerIndexSource.h"

#include "Runtime/Persistent/PersistentManager.h"

void PersistentManagerIndexSource::Lock() { m_Manager.Lock(); }

void PersistentManagerIndexSource::Unlock() { m_Manager.Unlock(); }

ManagerIndexSource::StoredObjectList PersistentManagerIndexSource::ListObjects(const char* path)
{
    DynamicArray<int64_t> localIDs;
    DynamicArray<int32_t> classIDs;
    m_Manager.GetObjectLocalIDsAndClassIDsAtPath(path, localIDs, classIDs);
    StoredObjectList objects;
    objects.reserve(localIDs.size());
    // Entry i of both arrays describes one object; stopping at the shorter keeps both reads in
    // range.
    for (size_t i = 0; i < localIDs.size() && i < classIDs.size(); ++i)
        objects.push_back(StoredObject{localIDs[i], classIDs[i]});
    return objects;
}

int32_t PersistentManagerIndexSource::GetInstanceID(const char* path, int64_t localFileID)
{
    return m_Manager.InstanceIDForPathAndLocalID(path, localFileID);
}
