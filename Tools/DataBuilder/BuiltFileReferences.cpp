// Both directions of the builder's reference mapping.
#include "Tools/DataBuilder/BuiltFileReferences.h"

#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"

void BuiltFileReferences::AddLocal(int64_t localID, int32_t instanceID)
{
    m_LocalToInstance[localID] = instanceID;
    // File ID 0 means the file being built; externals count from 1.
    m_InstanceToLocal[instanceID] = LocalIdentifier{0, localID};
}

int32_t BuiltFileReferences::ExternalFileID(const std::string& fileName)
{
    // With two externals listed, the second gives 2 and a new name is appended as 3. Entries are
    // never moved or removed, because references already handed out hold these positions.
    for (size_t i = 0; i < m_Externals.size(); ++i)
    {
        if (m_Externals[i] == fileName)
            return static_cast<int32_t>(i + 1);
    }
    m_Externals.push_back(fileName);
    return static_cast<int32_t>(m_Externals.size());
}

LocalIdentifier BuiltFileReferences::InstanceIDToLocalIdentifier(int32_t instanceID)
{
    const auto found = m_InstanceToLocal.find(instanceID);
    return found != m_InstanceToLocal.end() ? found->second : LocalIdentifier{};
}

int32_t BuiltFileReferences::LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    // Path ID 0 is the null reference, whatever the file ID.
    if (pathID == 0)
        return 0;
    if (fileID == 0)
    {
        const auto found = m_LocalToInstance.find(pathID);
        return found != m_LocalToInstance.end() ? found->second : 0;
    }
    if (fileID < 0 || static_cast<size_t>(fileID) > m_Externals.size())
        return 0;
    const auto key = std::make_pair(fileID, pathID);
    const auto found = m_StandIns.find(key);
    if (found != m_StandIns.end())
        return found->second;
    const int32_t standIn = m_NextStandIn;
    m_NextStandIn += 2;
    m_StandIns[key] = standIn;
    m_InstanceToLocal[standIn] = LocalIdentifier{fileID, pathID};
    return standIn;
}

namespace
{
// Objects of other files are never in memory while a file is built.
bool IsObjectOfAnotherFile(int32_t instanceID) { return InstanceIDToLocalIdentifier(instanceID).m_FileID != 0; }
}  // namespace

ScopedReferenceMapping::ScopedReferenceMapping(BuiltFileReferences& references)
{
    SetLocalIdentifierMapping(&references);
    SetScriptReferenceStandIns(&IsObjectOfAnotherFile);
}

ScopedReferenceMapping::~ScopedReferenceMapping()
{
    SetScriptReferenceStandIns(nullptr);
    SetLocalIdentifierMapping(nullptr);
}
