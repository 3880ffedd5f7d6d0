// The networking module's classes: the network manager, the network view,
// and a placeholder of the master-server interface so that stored data
// naming it still reads.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkView.h"

namespace
{
const ClassListEntry kNetworkingClasses[] = {
    MOXEL_BUILT_CLASS(NetworkManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NetworkView, nullptr, nullptr, nullptr),
    MOXEL_GLOBAL_MANAGER(MasterServerInterface, 155),
};
}  // namespace

MOXEL_MODULE(moxel_networking, kNetworkingClasses, nullptr);
