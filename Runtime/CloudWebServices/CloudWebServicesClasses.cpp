// The cloud web services module's classes.
#include "Runtime/CloudWebServices/CloudWebServicesManager.h"
#include "Runtime/Modules/ClassListMacros.h"

namespace
{
// The manager's row names the class from the included header; the behaviour's row carries its own
// numbers.
const ClassListEntry kCloudWebServicesClasses[] = {
    MOXEL_BUILT_CLASS(CloudWebServicesManager, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(CloudServiceHandlerBehaviour, 302, 8),
};
}  // namespace

MOXEL_MODULE(moxel_cloudwebservices, kCloudWebServicesClasses, nullptr);
