// Registration of the handler interfaces' base.
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

OSTRAC_INTERFACE_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::IEventSystemHandler) {}
