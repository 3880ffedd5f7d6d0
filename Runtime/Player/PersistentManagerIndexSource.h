// The global-manager loading's view of the persistent manager: a file's
// objects with their class IDs and the instance IDs of stored objects.
#pragma once

#include "Runtime/Player/GlobalManagerLoading.h"

class PersistentManager;

class PersistentManagerIndexSource final : public ManagerIndexSource
{
public:
    explicit PersistentManagerIndexSource(PersistentManager& manager) : m_Manager(manager) {}

    void Lock() override;
    void Unlock() override;
    StoredObjectList ListObjects(const char* path) override;
    int32_t GetInstanceID(const char* path, int64_t localFileID) override;

private:
    PersistentManager& m_Manager;
};
