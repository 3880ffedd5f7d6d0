// Registration of MathfInternal.
#include "Managed/Engine/MathfInternal.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

using MoxelEngineInternal::MathfInternal;

// Registers the three float constants in the engine's internal scope, whereas Mathf is registered
// with MOXEL_ENGINE_STRUCT; Mathf.Epsilon is chosen from them.
OSTRAC_STRUCT_IN(::MoxelEngine::kEngineInternalScope, MathfInternal)
{
    OSTRAC_STATIC_FIELD(FloatMinNormal);
    OSTRAC_STATIC_FIELD(FloatMinDenormal);
    OSTRAC_STATIC_FIELD(IsFlushToZeroEnabled);
}
