// The meshes binding module: the Mesh bindings. Every write of the geometry
// first checks the mesh's readable flag: a mesh whose data scripts may not
// touch logs which access was refused and stays as it was.
#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/MeshCalls.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"

namespace
{
// The mesh behind `self` when scripts may change its data; else the refusal
// is logged with the access named and null is returned.
Mesh* ReadableMesh(ScriptingObjectPtr self, const char* refusalFormat)
{
    Mesh& mesh = ScriptingObjectToNative<Mesh>(self);
    if (mesh.IsReadable())
        return &mesh;
    LogError(FormatTempString(refusalFormat, mesh.GetName()).c_str(), 0, mesh.GetInstanceID());
    return nullptr;
}

const CommonScriptingClasses& Classes() { return GetScriptingManager()->GetCommonClasses(); }

// One channel setter: the readable test, then the array read in place as the
// engine's element type.
template <class Element, class Set>
void SetChannel(ScriptingObjectPtr self, ScriptingArrayPtr value, ScriptingClassPtr elementClass,
                const char* refusalFormat, Set&& set)
{
    Mesh* mesh = ReadableMesh(self, refusalFormat);
    if (mesh == nullptr)
        return;
    const std::span<const Element> elements = ScriptingArrayInPlace<const Element>(value, elementClass);
    set(*mesh, elements.data(), static_cast<int>(elements.size()));
}

void Mesh_Internal_Create(ScriptingObjectPtr mono)
{
    CreateNativeForScripting<Mesh>(mono, [](Mesh&) {});
}

void Mesh_Clear(ScriptingObjectPtr self, bool keepVertexLayout)
{
    ScriptingObjectToNative<Mesh>(self).Clear(keepVertexLayout);
}

void Mesh_set_vertices(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SetChannel<Vector3f>(self, value, Classes().vector3, "Not allowed to access vertices on mesh '%s'",
                         [](Mesh& mesh, const Vector3f* data, int count) { mesh.SetVertices(data, count); });
}

void Mesh_set_normals(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SetChannel<Vector3f>(self, value, Classes().vector3, "Not allowed to access normals on mesh '%s'",
                         [](Mesh& mesh, const Vector3f* data, int count) { mesh.SetNormals(data, count); });
}

void Mesh_set_tangents(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SetChannel<Vector4f>(self, value, Classes().vector4, "Not allowed to access tangents on mesh '%s'",
                         [](Mesh& mesh, const Vector4f* data, int count) { mesh.SetTangents(data, count); });
}

void Mesh_set_uv(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SetChannel<Vector2f>(self, value, Classes().vector2, "Not allowed to access uv on mesh '%s'",
                         [](Mesh& mesh, const Vector2f* data, int count) {
                             mesh.SetUv(0, reinterpret_cast<const float*>(data), 2, count);
                         });
}

void Mesh_set_colors32(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SetChannel<ColorRGBA32>(self, value, Classes().color32, "Not allowed to access colors on mesh '%s'",
                            [](Mesh& mesh, const ColorRGBA32* data, int count) { mesh.SetColors32(data, count); });
}

void Mesh_RecalculateBounds(ScriptingObjectPtr self)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh->RecalculateBounds();
}

// The indices come from scripts: they are checked against the vertex count
// before the submeshes are touched, so a refused array changes nothing.
void Mesh_set_triangles(ScriptingObjectPtr self, ScriptingArrayPtr value)
{
    SetChannel<uint32_t>(self, value, Classes().int32, "Not allowed to access triangles on mesh '%s'",
                         [](Mesh& mesh, const uint32_t* indices, int count) {
                             if (!mesh.CheckTriangleIndices(indices, count))
                                 return;
                             mesh.SetSubMeshCount(1, true);
                             mesh.SetTriangles(indices, count, 0);
                         });
}

int32_t Mesh_get_vertexCount(ScriptingObjectPtr self) { return ScriptingObjectToNative<Mesh>(self).GetVertexCount(); }

void RegisterMeshBindings()
{
    RegisterBinding(Calls::Mesh::Internal_Create, &Mesh_Internal_Create);
    RegisterBinding(Calls::Mesh::Clear, &Mesh_Clear);
    RegisterBinding(Calls::Mesh::set_vertices, &Mesh_set_vertices);
    RegisterBinding(Calls::Mesh::set_normals, &Mesh_set_normals);
    RegisterBinding(Calls::Mesh::set_tangents, &Mesh_set_tangents);
    RegisterBinding(Calls::Mesh::set_uv, &Mesh_set_uv);
    RegisterBinding(Calls::Mesh::set_colors32, &Mesh_set_colors32);
    RegisterBinding(Calls::Mesh::RecalculateBounds, &Mesh_RecalculateBounds);
    RegisterBinding(Calls::Mesh::set_triangles, &Mesh_set_triangles);
    RegisterBinding(Calls::Mesh::get_vertexCount, &Mesh_get_vertexCount);
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_meshes_bindings, &RegisterMeshBindings);
