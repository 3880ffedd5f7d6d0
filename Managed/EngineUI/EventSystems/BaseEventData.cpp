// Registration of the event data classes.
#include "Managed/EngineUI/EventSystems/BaseEventData.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_CLASS(MoxelEngine::EventSystems::BaseEventData, ostrac::Object, ::MoxelEngine::UI::kUIAssemblyFileName,
             ::MoxelEngine::UI::kEventSystemsNamespace, "BaseEventData")
{
}
OSTRAC_CLASS(MoxelEngine::EventSystems::PointerEventData, MoxelEngine::EventSystems::BaseEventData,
             ::MoxelEngine::UI::kUIAssemblyFileName, ::MoxelEngine::UI::kEventSystemsNamespace, "PointerEventData")
{
}
OSTRAC_CLASS(MoxelEngine::EventSystems::AxisEventData, MoxelEngine::EventSystems::BaseEventData,
             ::MoxelEngine::UI::kUIAssemblyFileName, ::MoxelEngine::UI::kEventSystemsNamespace, "AxisEventData")
{
}
