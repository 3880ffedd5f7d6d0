// CloudWebServicesManager's transfers and its slot.
#include "Runtime/CloudWebServices/CloudWebServicesManager.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
constexpr int kCloudWebServicesSlot = 18;
}  // namespace

CloudWebServicesManager* GetCloudWebServicesManager()
{
    // The cast is unchecked, so the slot must hold this manager or nothing; a null passes through
    // as null.
    return static_cast<CloudWebServicesManager*>(GetManagerFromContext(kCloudWebServicesSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(CloudWebServicesManager)
