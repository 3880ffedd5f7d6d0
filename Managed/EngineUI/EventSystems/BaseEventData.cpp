// Registration of the event data classes.
#include "Managed/EngineUI/EventSystems/BaseEventData.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::BaseEventData, ostrac::Object) {}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::PointerEventData,
                MoxelEngine::EventSystems::BaseEventData)
{
}
OSTRAC_CLASS_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::AxisEventData,
                MoxelEngine::EventSystems::BaseEventData)
{
}
