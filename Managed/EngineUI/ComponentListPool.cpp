// The list pools' registration: their statics let go at shutdown.
#include "Managed/EngineUI/ComponentListPool.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_UI_CLASS(MoxelEngine::UI::ComponentListPool, ostrac::Object) { OSTRAC_STATIC_FIELD(s_ListPool).Private(); }
MOXEL_UI_CLASS(MoxelEngine::UI::CanvasListPool, ostrac::Object) { OSTRAC_STATIC_FIELD(s_ListPool).Private(); }
