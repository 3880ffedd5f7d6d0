// The component-list pool's registration: its static lets go at shutdown.
#include "Managed/EngineUI/ComponentListPool.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_UI_CLASS(MoxelEngine::UI::ComponentListPool, ostrac::Object) { OSTRAC_STATIC_FIELD(s_ListPool).Private(); }
