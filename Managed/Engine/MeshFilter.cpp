// The managed half of MeshFilter.
#include "Managed/Engine/MeshFilter.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Mesh> MeshFilter::mesh() const
{
    return ostrac::CastTo<Mesh>(
        CallEngine<"MoxelEngine.MeshFilter::get_mesh()", ostrac::Ref<ostrac::Object>>(AsReceiver(this)));
}

void MeshFilter::set_mesh(Mesh* value)
{
    CallEngine<"MoxelEngine.MeshFilter::set_mesh(MoxelEngine.Mesh)", void>(AsReceiver(this), AsReceiver(value));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::MeshFilter, MoxelEngine::Component, "MeshFilter") {}
