// The translation between instance IDs and the (file ID, path ID) pairs of
// references stored in serialized files. The persistent manager provides it;
// the reference transfers use it when kTransferFileReferences is set.
#pragma once

#include <cstdint>

struct LocalIdentifier
{
    int32_t m_FileID = 0;
    int64_t m_PathID = 0;
};

class LocalIdentifierMapping
{
public:
    virtual ~LocalIdentifierMapping() = default;
    // Relative to the file being written; (0, 0) for 0 or an object in no file.
    virtual LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID) = 0;
    // Relative to the file being read; 0 when the pair does not resolve.
    virtual int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID) = 0;
};

// Installed once at start-up, before any file is read or written (null removes it).
void SetLocalIdentifierMapping(LocalIdentifierMapping* mapping);

// Without an installed mapping every reference is a null one.
LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID);
// The installed mapping's answer for a reference that is not null.
int32_t MappedInstanceID(int32_t fileID, int64_t pathID);
// Inline for the null reference, which objects hold in plenty.
inline int32_t LocalIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    return pathID != 0 ? MappedInstanceID(fileID, pathID) : 0;
}
