// The networking module's classes: the network manager, and placeholders of
// the network view and the master-server interface so that stored data
// naming them still reads.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Networking/NetworkManager.h"

namespace
{
const ClassListEntry kNetworkingClasses[] = {
    MOXEL_BUILT_CLASS(NetworkManager, nullptr, nullptr, nullptr),
    MOXEL_BEHAVIOUR(NetworkView, 148, 8),
    MOXEL_GLOBAL_MANAGER(MasterServerInterface, 155),
};
}  // namespace

MOXEL_MODULE(moxel_networking, kNetworkingClasses, nullptr);
