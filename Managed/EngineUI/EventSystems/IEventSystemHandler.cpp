// Registration of the handler interfaces' base.
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_INTERFACE(MoxelEngine::EventSystems::IEventSystemHandler, ::MoxelEngine::UI::kUIAssemblyFileName,
                 ::MoxelEngine::UI::kEventSystemsNamespace, "IEventSystemHandler")
{
}
