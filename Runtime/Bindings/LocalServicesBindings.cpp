// Tollfen.LocalServices: the environment's PELLMORA_LOCAL_SERVICES=1 turns
// the service SDKs' shipped fixtures on; any other value, or none, leaves
// them off.
#include <cstdlib>
#include <cstring>

#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/InternalCalls/LocalServicesCalls.h"

namespace
{
bool LocalServices_get_isEnabled()
{
    const char* value = std::getenv(kLocalServicesVariable);
    return value != nullptr && std::strcmp(value, "1") == 0;
}
}  // namespace

void RegisterLocalServicesBindings()
{
    RegisterBinding(Tollfen::Calls::LocalServices::get_isEnabled, &LocalServices_get_isEnabled);
}
