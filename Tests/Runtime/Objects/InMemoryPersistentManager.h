// InMemoryPersistentManager: a test double of the persistent manager for the
// object model's own tests, which need stored objects without files.
// "Files" are path names holding objects by local identifier and class; reading an object produces it as a fresh persistent object with its
// defaults. Instance IDs of stored objects are positive, 2 apart.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/LocalIdentifierMapping.h"

class InMemoryPersistentManager : public PersistentManagerInterface, public LocalIdentifierMapping
{
public:
    // The instance ID of that stored object, making the mapping when missing.
    int32_t InstanceIDForPathAndLocalID(const char* path, int64_t localID);
    // Declares a stored object of the class and answers its instance ID.
    int32_t AddStoredObject(const char* path, int64_t localID, int classID);
    // The file that file ID 0 means when reading or writing, and the files its
    // other file IDs name (file ID n is the n-th entry; writing adds missing ones).
    void SetFileBeingRead(const char* path, const std::vector<std::string>& externalReferences = {});
    bool WasRemovedFromFile(const char* path, int64_t localID) const;

    Object* LoadObject(int32_t instanceID) override;
    Object* GetOrProduceForThread(int32_t instanceID) override;
    Object* FindCompletedPendingObject(int32_t instanceID) override;
    bool IsLoadableFromDisk(int32_t instanceID) override;
    void MakeObjectUnpersistent(int32_t instanceID, int mode) override;
    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override;
    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override;

private:
    using String = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemSerializationId>>;
    template <class Key, class Value>
    using Map = std::map<Key, Value, std::less<Key>, stl_allocator<std::pair<const Key, Value>, kMemSerializationId>>;

    struct StoredObject
    {
        String path;
        int64_t localID = 0;
        int classID = -1;
    };

    struct StoredFile
    {
        Map<int64_t, int32_t> instanceIDs;
        std::set<int64_t, std::less<int64_t>, stl_allocator<int64_t, kMemSerializationId>> removed;
    };

    Map<int32_t, StoredObject> m_Objects;
    Map<String, StoredFile> m_Files;
    String m_FileBeingRead;
    std::vector<String, stl_allocator<String, kMemSerializationId>> m_ExternalReferences;
    int32_t m_HighestInstanceID = 0;
};
