// UICharInfo's registration.
#include "Managed/Engine/UICharInfo.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Registers UICharInfo as a script struct, its fields in declared order.
MOXEL_ENGINE_STRUCT(MoxelEngine::UICharInfo) { OSTRAC_FIELDS(cursorPos, charWidth); }
