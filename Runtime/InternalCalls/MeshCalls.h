// The internal calls of Mesh.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"

namespace ostrac
{
// Fills a native mesh from script arrays, with a separate setter for each vertex attribute and for
// the triangles. The array setters share one C++ signature, so the element type, such as Vector3[]
// or Color32[], is stated just in the name.
class ArrayBase;
}  // namespace ostrac

namespace MoxelEngine::Calls::Mesh
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;

// The mesh appears in the name too, so this is a static call handed the script object. In the
// calls below, Object* is the instance and the name omits it.
inline const DeclaredCall<void(Object*)> Internal_Create{"MoxelEngine.Mesh::Internal_Create(MoxelEngine.Mesh)"};
inline const DeclaredCall<void(Object*, bool)> Clear{"MoxelEngine.Mesh::Clear(System.Boolean)"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_vertices{
    "MoxelEngine.Mesh::set_vertices(MoxelEngine.Vector3[])"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_normals{
    "MoxelEngine.Mesh::set_normals(MoxelEngine.Vector3[])"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_tangents{
    "MoxelEngine.Mesh::set_tangents(MoxelEngine.Vector4[])"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_uv{"MoxelEngine.Mesh::set_uv(MoxelEngine.Vector2[])"};
inline const DeclaredCall<void(Object*, ArrayBase*)> set_colors32{
    "MoxelEngine.Mesh::set_colors32(MoxelEngine.Color32[])"};
// Elements are 32-bit integers, not vectors, though the signature matches set_vertices.
inline const DeclaredCall<void(Object*, ArrayBase*)> set_triangles{"MoxelEngine.Mesh::set_triangles(System.Int32[])"};
inline const DeclaredCall<void(Object*)> RecalculateBounds{"MoxelEngine.Mesh::RecalculateBounds()"};
inline const DeclaredCall<int32_t(Object*)> get_vertexCount{"MoxelEngine.Mesh::get_vertexCount()"};
}  // namespace MoxelEngine::Calls::Mesh
