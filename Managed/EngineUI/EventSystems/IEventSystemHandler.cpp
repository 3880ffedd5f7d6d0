// Registration of the handler interfaces.
#include "Managed/EngineUI/EventSystems/IEventSystemHandler.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers the common handler interface, then one interface per event kind that implements it, so
// that the script runtime can answer whether a component handles a kind.
OSTRAC_INTERFACE_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::IEventSystemHandler) {}
// The parameter list has to match the rows of EventKinds.h, although only Interface is used here.
#define MOXEL_EVENT_KIND(Interface, Method, Record, Property, Field)                                                   \
    OSTRAC_INTERFACE_IN(::MoxelEngine::UI::kEventSystemsScope, MoxelEngine::EventSystems::Interface)                   \
    {                                                                                                                  \
        klass.Implements<MoxelEngine::EventSystems::IEventSystemHandler>();                                            \
    }
#include "Managed/EngineUI/EventSystems/EventKinds.h"
#undef MOXEL_EVENT_KIND
