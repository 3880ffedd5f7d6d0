// The managed half of Mesh.
#include "Managed/Engine/Mesh.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
ostrac::Ref<Mesh> Mesh::Create()
{
    ostrac::Ref<Mesh> created = ostrac::New<Mesh>();
    Internal_Create(created.Get());
    return created;
}

void Mesh::Internal_Create(Mesh* mesh)
{
    CallEngine<"MoxelEngine.Mesh::Internal_Create(MoxelEngine.Mesh)", void>(AsReceiver(mesh));
}

void Mesh::Clear() { Clear(true); }

void Mesh::Clear(bool keepVertexLayout)
{
    CallEngine<"MoxelEngine.Mesh::Clear(System.Boolean)", void>(AsReceiver(this), keepVertexLayout);
}

void Mesh::set_vertices(const ostrac::Array<Vector3>& value)
{
    CallEngine<"MoxelEngine.Mesh::set_vertices(MoxelEngine.Vector3[])", void>(AsReceiver(this), value.GetObject());
}

void Mesh::set_normals(const ostrac::Array<Vector3>& value)
{
    CallEngine<"MoxelEngine.Mesh::set_normals(MoxelEngine.Vector3[])", void>(AsReceiver(this), value.GetObject());
}

void Mesh::set_tangents(const ostrac::Array<Vector4>& value)
{
    CallEngine<"MoxelEngine.Mesh::set_tangents(MoxelEngine.Vector4[])", void>(AsReceiver(this), value.GetObject());
}

void Mesh::set_uv(const ostrac::Array<Vector2>& value)
{
    CallEngine<"MoxelEngine.Mesh::set_uv(MoxelEngine.Vector2[])", void>(AsReceiver(this), value.GetObject());
}

void Mesh::set_colors32(const ostrac::Array<Color32>& value)
{
    CallEngine<"MoxelEngine.Mesh::set_colors32(MoxelEngine.Color32[])", void>(AsReceiver(this), value.GetObject());
}

void Mesh::set_triangles(const ostrac::Array<int32_t>& value)
{
    CallEngine<"MoxelEngine.Mesh::set_triangles(System.Int32[])", void>(AsReceiver(this), value.GetObject());
}

void Mesh::RecalculateBounds() { CallEngine<"MoxelEngine.Mesh::RecalculateBounds()", void>(AsReceiver(this)); }

int32_t Mesh::vertexCount() const { return CallEngine<"MoxelEngine.Mesh::get_vertexCount()", int32_t>(AsReceiver(this)); }
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Mesh, MoxelEngine::Object, "Mesh") {}
