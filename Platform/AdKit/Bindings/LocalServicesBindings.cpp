// Tollfen.LocalServices: the environment's PELLMORA_LOCAL_SERVICES=1 turns
// the social SDK's shipped fixture on (any other value, or none, leaves it
// off); the ad networks answer what the ad folder's manifest configures;
// the SDK layers' events go through the plugin message queue.
#include "Platform/AdKit/Bindings/LocalServicesBindings.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/AdKit/AdKitInventory.h"
#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/InternalCalls/LocalServicesCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
bool LocalServices_get_isEnabled()
{
    const char* value = std::getenv(kLocalServicesVariable);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

ostrac::Ref<ostrac::String> LocalServices_get_adNetworks()
{
    return CreateScriptingString(AdKitLoadNetworks().c_str());
}

void LocalServices_QueuePluginMessage(ostrac::String* objectName, ostrac::String* methodName, ostrac::String* message)
{
    QueuePluginMessage(Utf8(objectName).c_str(), Utf8(methodName).c_str(), Utf8(message).c_str());
}
}  // namespace

namespace
{
void RegisterLocalServicesBindings()
{
    RegisterBinding(Tollfen::Calls::LocalServices::get_isEnabled, &LocalServices_get_isEnabled);
    RegisterBinding(Tollfen::Calls::LocalServices::get_adNetworks, &LocalServices_get_adNetworks);
    RegisterBinding(Tollfen::Calls::LocalServices::QueuePluginMessage, &LocalServices_QueuePluginMessage);
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_adkit_bindings, &RegisterLocalServicesBindings);
