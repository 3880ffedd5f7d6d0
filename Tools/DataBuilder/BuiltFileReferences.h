// The reference mapping while one file is built: the file's own objects by
// their local IDs, and objects of other data files by (file name, local ID)
// through the file's external list. Objects of other files are not loaded
// while building, so each stands in as an instance ID of its own that no
// engine object takes (the engine hands out negative ones).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Serialize/LocalIdentifierMapping.h"

class BuiltFileReferences : public LocalIdentifierMapping
{
public:
    void AddLocal(int64_t localID, int32_t instanceID);
    // The file ID of the named file in this file's externals (1 for the
    // first), entered when new.
    int32_t ExternalFileID(const std::string& fileName);
    // In the order of their file IDs.
    const std::vector<std::string>& GetExternals() const { return m_Externals; }

    LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) override;
    int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) override;

private:
    std::map<int64_t, int32_t> m_LocalToInstance;
    std::map<int32_t, LocalIdentifier> m_InstanceToLocal;
    std::map<std::pair<int32_t, int64_t>, int32_t> m_StandIns;
    std::vector<std::string> m_Externals;
    int32_t m_NextStandIn = 1;
};

// Installs the mapping for the scope, and removes it after; meanwhile a
// script field's reference to an object of another file keeps its stand-in.
class ScopedReferenceMapping
{
public:
    explicit ScopedReferenceMapping(BuiltFileReferences& references);
    ~ScopedReferenceMapping();
    ScopedReferenceMapping(const ScopedReferenceMapping&) = delete;
    ScopedReferenceMapping& operator=(const ScopedReferenceMapping&) = delete;
};
