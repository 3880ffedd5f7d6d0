// The fuzz targets' script runtime start-up, in the player's order.
#include "Fuzz/FuzzScripting.h"

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingRuntime.h"

void StartFuzzScripting()
{
    InstallBindings();
    InitializeScriptingRootDomain();
}
