// The networking module's classes: the network manager, the network view
// and the master-server interface; and the bit stream's internal calls.
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkScriptState.h"
#include "Runtime/Networking/NetworkView.h"

namespace
{
const ClassListEntry kNetworkingClasses[] = {
    MOXEL_BUILT_CLASS(NetworkManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NetworkView, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(MasterServerInterface, nullptr, nullptr, nullptr),
};
}  // namespace

MOXEL_MODULE(moxel_networking, kNetworkingClasses, nullptr, &RegisterBitStreamBindings);
