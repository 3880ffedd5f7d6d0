// Registration of MathfInternal.
#include "Managed/Engine/MathfInternal.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

using MoxelEngineInternal::MathfInternal;

OSTRAC_STRUCT(MathfInternal, ::MoxelEngine::kEngineAssemblyFileName, "MoxelEngineInternal", "MathfInternal")
{
    OSTRAC_STATIC_FIELD(FloatMinNormal);
    OSTRAC_STATIC_FIELD(FloatMinDenormal);
    OSTRAC_STATIC_FIELD(IsFlushToZeroEnabled);
}
