/*
 * Registers the probe component with no fields of its own, and the blend record with both of its
 * fields.
 */
#include "Managed/Engine/ReflectionProbe.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::ReflectionProbe, MoxelEngine::Behaviour) {}

OSTRAC_STRUCT_IN(::MoxelEngine::kRenderingScope, MoxelEngine::Rendering::ReflectionProbeBlendInfo)
{
    OSTRAC_FIELDS(probe, weight);
}
