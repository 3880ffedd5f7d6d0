// Registration of GradientColorKey.
#include "Managed/Engine/GradientColorKey.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Describes the colour key to the script runtime as two fields, color before time.
MOXEL_ENGINE_STRUCT(MoxelEngine::GradientColorKey) { OSTRAC_FIELDS(color, time); }
