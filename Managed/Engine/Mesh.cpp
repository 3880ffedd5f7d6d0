// The managed half of Mesh.
#include "Managed/Engine/Mesh.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/EngineCalls.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/MeshCalls.h"

namespace MoxelEngine
{
// Forwards mesh operations to the engine, which does the work on the geometry. Create first
// allocates the managed object and then passes it to Internal_Create, since that call needs an
// existing object to attach to. The setters hand over the underlying array object of their typed
// array, and no lengths or indices are checked on this side.
ostrac::Ref<Mesh> Mesh::Create()
{
    ostrac::Ref<Mesh> created = ostrac::New<Mesh>();
    Internal_Create(created.Get());
    return created;
}

void Mesh::Internal_Create(Mesh* mesh) { Calls::Mesh::Internal_Create(AsReceiver(mesh)); }

// Passes true to the other overload, so the two share one path into the engine.
void Mesh::Clear() { Clear(true); }

void Mesh::Clear(bool keepVertexLayout) { Calls::Mesh::Clear(AsReceiver(this), keepVertexLayout); }

void Mesh::set_vertices(const ostrac::Array<Vector3>& value)
{
    Calls::Mesh::set_vertices(AsReceiver(this), value.GetObject());
}

void Mesh::set_normals(const ostrac::Array<Vector3>& value)
{
    Calls::Mesh::set_normals(AsReceiver(this), value.GetObject());
}

void Mesh::set_tangents(const ostrac::Array<Vector4>& value)
{
    Calls::Mesh::set_tangents(AsReceiver(this), value.GetObject());
}

void Mesh::set_uv(const ostrac::Array<Vector2>& value) { Calls::Mesh::set_uv(AsReceiver(this), value.GetObject()); }

void Mesh::set_colors32(const ostrac::Array<Color32>& value)
{
    Calls::Mesh::set_colors32(AsReceiver(this), value.GetObject());
}

void Mesh::set_triangles(const ostrac::Array<int32_t>& value)
{
    Calls::Mesh::set_triangles(AsReceiver(this), value.GetObject());
}

void Mesh::RecalculateBounds() { Calls::Mesh::RecalculateBounds(AsReceiver(this)); }

int32_t Mesh::vertexCount() const { return Calls::Mesh::get_vertexCount(AsReceiver(this)); }
}  // namespace MoxelEngine

// The base named here has to match the C++ base class in the header.
MOXEL_ENGINE_CLASS(MoxelEngine::Mesh, MoxelEngine::Object) {}
