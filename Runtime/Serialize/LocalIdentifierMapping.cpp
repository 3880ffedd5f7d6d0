// The installed instance-ID translation of stored references.
#include "Runtime/Serialize/LocalIdentifierMapping.h"

namespace
{
// Not owned: the installer keeps the mapping alive until it is replaced or removed.
LocalIdentifierMapping* g_Mapping = nullptr;
}

void SetLocalIdentifierMapping(LocalIdentifierMapping* mapping)
{
    g_Mapping = mapping;
}

LocalIdentifier InstanceIDToLocalIdentifier(int32_t instanceID)
{
    if (g_Mapping == nullptr || instanceID == 0)
        return LocalIdentifier();
    return g_Mapping->InstanceIDToLocalIdentifier(instanceID);
}

int32_t MappedInstanceID(int32_t fileID, int64_t pathID)
{
    // A path ID of 0 is already answered by the inline LocalIdentifierToInstanceID, so only the
    // mapping is checked here.
    if (g_Mapping == nullptr)
        return 0;
    return g_Mapping->LocalIdentifierToInstanceID(fileID, pathID);
}
