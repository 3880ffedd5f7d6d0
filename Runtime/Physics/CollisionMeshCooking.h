// Collision-mesh cooking: a mesh's triangles taken out of its sub-meshes
// and welded, cooked by the kit's cooker into a convex hull or a triangle
// mesh, through a memory stream the kit writes into and reads back from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/PhysicsKit/PxIO.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Numerics/Vector3.h"

class Mesh;
struct Matrix4x4f;

// Bytes the cooker writes (an owned stream, growing as it is written) or
// bytes handed in (a stream over them, read only). Reads stop at the
// written length of an owned stream and at the size of given bytes.
class MemoryStream final : public physx::PxOutputStream, public physx::PxInputData
{
public:
    MemoryStream();
    MemoryStream(const void* data, size_t size);
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    physx::PxU32 write(const void* source, physx::PxU32 count) override;
    physx::PxU32 read(void* dest, physx::PxU32 count) override;
    physx::PxU32 getLength() const override { return static_cast<physx::PxU32>(m_Length); }
    void seek(physx::PxU32 offset) override;
    physx::PxU32 tell() const override { return static_cast<physx::PxU32>(m_ReadPosition); }

    const uint8_t* GetData() const { return m_Data; }
    size_t GetWrittenLength() const { return m_Length; }
    size_t GetCapacity() const { return m_Owned.capacity(); }

private:
    DynamicArray<uint8_t> m_Owned;
    const uint8_t* m_Data = nullptr;
    size_t m_Length = 0;
    size_t m_ReadPosition = 0;
    bool m_IsOwned = true;
};

// The mesh's positions welded, its triangles as 16-bit indices of the
// welded positions, and for each source vertex its welded index. False,
// with an error naming the mesh, for a mesh without readable vertex data,
// a sub-mesh without indices, with an index at or past the vertex count,
// or of a kind other than triangles and strips; false silently for a mesh
// without vertices.
bool ExtractCollisionData(Mesh& mesh, DynamicArray<Vector3f>& vertices, DynamicArray<uint16_t>& indices,
                          DynamicArray<uint16_t>& remap);

// The flag of scaleFlags for a scale that mirrors the mesh.
inline constexpr int kScaleFlagMirrors = 4;

// Extracts and cooks the mesh into the stream, the vertices moved by the
// scale matrix when scaleFlags is non-zero; a mirroring scale flips the
// triangles of a triangle mesh (a hull needs no winding).
bool CookCollisionMesh(Mesh& mesh, bool convex, const Matrix4x4f& scaleMatrix, int scaleFlags,
                       physx::PxOutputStream& stream);

// What follows an object's hierarchy path in a message about a mesh: its
// (empty, in the player) asset path and its name.
TempString DescribeMeshAsset(const Mesh& mesh);
// The mesh's description in the cooking messages: the hierarchy path of
// the component that owns the mesh instance (none without one), then the
// asset part above.
TempString DescribeMesh(const Mesh& mesh);
