// Filling the manager context from the main data file: preloading the
// settings managers before graphics start, loading every global manager
// after it, and destroying the level managers when a scene goes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Memory/StlAllocator.h"

// What the loading needs of the persistent manager: the objects stored in a
// file and their instance IDs. The persistent manager provides it.
class ManagerIndexSource
{
public:
    struct StoredObject
    {
        int64_t localFileID;
        int32_t classID;
    };

    using StoredObjectList = std::vector<StoredObject, stl_allocator<StoredObject, kMemTempAllocId>>;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Empty when the file holds nothing or cannot be read.
    virtual StoredObjectList ListObjects(const char* path) = 0;
    // The mapping is made when missing.
    virtual int32_t GetInstanceID(const char* path, int64_t localFileID) = 0;

protected:
    ~ManagerIndexSource() = default;
};

// Empty on success, else "Could..... not preload global game manager #%i   i=%i".
std::string PreloadGlobalManagers(ManagerIndexSource& source, const char* path);
// Empty on success, else "PlayerLoadGlobalManagers: %s\n" with what is missing.
std::string PlayerLoadGlobalManagers(ManagerIndexSource& source, const char* path);
void DestroyLevelGameManagers();
