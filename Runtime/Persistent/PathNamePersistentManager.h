// PathNamePersistentManager: the persistent manager whose streams are named
// by path. Paths are compared ASCII case-insensitively; each stream keeps
// the spelling it was first added with.
#pragma once

#include <map>

#include "Runtime/Persistent/PersistentManager.h"

class PathNamePersistentManager : public PersistentManager
{
public:
    int32_t AddFileReference(const FileIdentifier& file, bool create) override;
    int32_t FindOrAddPath(const char* path, bool create) override;
    PersistentString GetPathName(int32_t streamIndex) override;
    FileIdentifier GetFileReference(int32_t streamIndex) override;

private:
    std::map<PersistentString, int32_t, std::less<PersistentString>,
             stl_allocator<std::pair<const PersistentString, int32_t>, kMemSerializationId>>
        m_LowerCasePaths;
    std::vector<PersistentString, stl_allocator<PersistentString, kMemSerializationId>> m_Paths;
};
