// Registration of GradientAlphaKey.
#include "Managed/Engine/GradientAlphaKey.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

// Describes the alpha key to the script runtime as two fields, alpha before time.
MOXEL_ENGINE_STRUCT(MoxelEngine::GradientAlphaKey) { OSTRAC_FIELDS(alpha, time); }
