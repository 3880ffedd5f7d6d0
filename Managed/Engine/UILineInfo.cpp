// UILineInfo's registration.
#include "Managed/Engine/UILineInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers UILineInfo as a script struct, its fields in declared order.
MOXEL_ENGINE_STRUCT(MoxelEngine::UILineInfo) { OSTRAC_FIELDS(startCharIdx, height); }
