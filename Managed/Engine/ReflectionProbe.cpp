#include "Managed/Engine/ReflectionProbe.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Registration.h"

MOXEL_ENGINE_CLASS(MoxelEngine::ReflectionProbe, MoxelEngine::Behaviour, "ReflectionProbe") {}

OSTRAC_STRUCT(MoxelEngine::Rendering::ReflectionProbeBlendInfo, ::MoxelEngine::kEngineAssemblyFileName,
              "MoxelEngine.Rendering", "ReflectionProbeBlendInfo")
{
    OSTRAC_FIELD(probe);
    OSTRAC_FIELD(weight);
}
