// MoxelEngine.Mesh: geometry that scripts build. Every member is an internal
// call; a mesh made with `new` is an empty one of the engine's.
#pragma once

#include <cstdint>

#include "Managed/Engine/Color32.h"
#include "Managed/Engine/Object.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Managed/Engine/Vector4.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class Mesh : public Object
{
public:
    // The constructor: a new empty mesh.
    static ostrac::Ref<Mesh> Create();
    static void Internal_Create(Mesh* mesh);

    // Without an argument the vertex layout is kept.
    void Clear();
    void Clear(bool keepVertexLayout);

    void set_vertices(const ostrac::Array<Vector3>& value);
    void set_normals(const ostrac::Array<Vector3>& value);
    void set_tangents(const ostrac::Array<Vector4>& value);
    void set_uv(const ostrac::Array<Vector2>& value);
    void set_colors32(const ostrac::Array<Color32>& value);
    // Leaves one submesh holding the triangles.
    void set_triangles(const ostrac::Array<int32_t>& value);
    void RecalculateBounds();
    int32_t vertexCount() const;
};
}  // namespace MoxelEngine
