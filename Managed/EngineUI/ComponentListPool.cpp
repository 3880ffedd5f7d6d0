// The component-list pool's registration: its static lets go at shutdown.
#include "Managed/EngineUI/ComponentListPool.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_CLASS(MoxelEngine::UI::ComponentListPool, ostrac::Object, ::MoxelEngine::UI::kUIAssemblyFileName,
             ::MoxelEngine::UI::kUINamespace, "ComponentListPool")
{
    OSTRAC_STATIC_FIELD(s_ListPool).Private();
}
