// Time's registration; its accessors are its property table's.
#include "Managed/Engine/Time.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::Time, ostrac::Object) {}
