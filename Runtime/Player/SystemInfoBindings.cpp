// The SystemInfo bindings over the host layer.
#include "Runtime/Player/PlayerBindings.h"

#include "Platform/Host/InstallationIdentifier.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/InternalCalls/SystemInfoCalls.h"
#include "Runtime/Mono/BindingConventions.h"

void RegisterSystemInfoBindings()
{
    // The identifier file the shell keeps in the library folder: the same
    // text the shell's device identifier gives, derived from no hardware.
    RegisterBinding(
        Calls::SystemInfo::get_deviceUniqueIdentifier, +[] {
            const char* library = MoxelLibraryPath();
            return CreateScriptingString(library != nullptr ? ReadOrCreateInstallationIdentifier(library).c_str() : "");
        });
}
