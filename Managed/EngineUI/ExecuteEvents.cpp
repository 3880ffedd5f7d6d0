// Registration of the event data base class.
#include "Managed/EngineUI/ExecuteEvents.h"

#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_CLASS(MoxelEngine::EventSystems::BaseEventData, ostrac::Object, ::MoxelEngine::UI::kUIAssemblyFileName,
             ::MoxelEngine::UI::kEventSystemsNamespace, "BaseEventData")
{
}
