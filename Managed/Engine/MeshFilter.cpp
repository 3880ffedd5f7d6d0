// The managed half of MeshFilter.
#include "Managed/Engine/MeshFilter.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/MeshFilterCalls.h"

namespace MoxelEngine
{
// Reads and assigns the filter's mesh through internal calls; the getter casts the untyped result
// to Mesh, and the setter passes both the filter and the mesh through AsReceiver.
ostrac::Ref<Mesh> MeshFilter::mesh() const
{
    return ostrac::CastTo<Mesh>(Calls::MeshFilter::get_mesh(AsReceiver(this)));
}

void MeshFilter::set_mesh(Mesh* value) { Calls::MeshFilter::set_mesh(AsReceiver(this), AsReceiver(value)); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::MeshFilter, MoxelEngine::Component) {}
