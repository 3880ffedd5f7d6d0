// Mesh: the geometry asset, holding its vertex channels, 16-bit indices
// split into submeshes, bounds, the readable flag scripts are checked
// against, and its collision shapes; every change of the geometry goes
// through SetChannelsDirty, and its stored form is its name.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Meshes/MeshCollisionShapes.h"
#include "Runtime/Meshes/MeshVertexChannels.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/NamedObject.h"

// The primitive kind of a submesh; none only for the single submesh of a
// new or cleared mesh.
enum MeshTopology : int32_t
{
    kMeshTopologyNone = -1,
    kMeshTopologyTriangles = 0,
};

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject, 43, false)
public:
    // Values of m_MeshUsageFlags: collision shapes cooked while loading.
    static constexpr int32_t kUsageCookConvexShape = 2;
    static constexpr int32_t kUsageCookTriangleShape = 4;
    // Bit of the position channel in a channel mask.
    static constexpr uint32_t kPositionChannelMask = MeshChannelBit(kMeshChannelPosition);
    // Every index must fit in 16 bits.
    static constexpr int kMaxVertexCount = 65535;

    // A run of the index buffer drawn as one primitive kind.
    struct SubMesh
    {
        int32_t topology = kMeshTopologyNone;
        // Of the first index in the index buffer (2 bytes per index).
        uint32_t firstByte = 0;
        uint32_t indexCount = 0;
        // Smallest index used, and the span up to the largest (0 with no indices).
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        // Of the vertices the indices reference.
        AABB localAABB = kZeroAABB;
    };

    Mesh(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Mesh() override;

    // Loading thread, before the mesh reaches the main thread.
    void AwakeFromLoadThreaded() override;

    // The stored layout of the mesh data, m_MeshUsageFlags among it, comes
    // with that data; until then only the name is stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }

    // Announces a change of the vertex channels in the mask and, when
    // indicesChanged, of the indices. Positions and indices shape collisions.
    void SetChannelsDirty(uint32_t channelMask, bool indicesChanged);

    MeshCollisionShapes& GetCollisionShapes() { return m_CollisionShapes; }

    // Scripts may read and write the geometry only while this is set.
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

    const MeshVertexChannels& GetVertexData() const { return m_VertexData; }
    int GetVertexCount() const { return m_VertexData.GetVertexCount(); }

    // Channel setters. Each failure logs and leaves the mesh unchanged.
    // Positions set the vertex count (at most kMaxVertexCount, never below
    // an index in use); the bounds are recomputed when the count changes.
    void SetVertices(const Vector3f* positions, int count);
    // The other channels take exactly the vertex count; none removes the channel.
    void SetNormals(const Vector3f* normals, int count);
    void SetTangents(const Vector4f* tangents, int count);
    // Sets 0 to 3; another set does nothing.
    void SetUv(int set, const Vector2f* uv, int count);
    void SetColors(const ColorRGBA32* colors, int count);

    // One empty submesh of no kind, no indices, no vertices; the channel
    // layout stays when asked. The bounds stay as they were.
    void Clear(bool keepVertexLayout);

    // The mesh's bounds over all positions, and each submesh's over its indices.
    void RecalculateBounds();
    const AABB& GetBounds() const { return m_LocalAABB; }

    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[static_cast<size_t>(index)]; }
    // Fewer drops the last submeshes with their indices; more adds empty
    // triangle submeshes.
    void SetSubMeshCount(int count);
    // Replaces the submesh's indices, moving the later submeshes' indices.
    // Refused (logged, false) for a submesh out of range, a triangle count
    // that is not a multiple of 3, or an index not below the vertex count.
    bool SetIndices(const uint32_t* indices, int count, int subMesh, int32_t topology);
    bool SetTriangles(const uint32_t* indices, int count, int subMesh);
    // The checks SetIndices makes of triangle indices, for callers that must
    // refuse before they change anything else; logged.
    bool CheckTriangleIndices(const uint32_t* indices, int count) const;
    // The submesh's indices, widened; none for a submesh out of range.
    DynamicArray<uint32_t> GetIndices(int subMesh) const;

    // The mesh instantiated for `owner`: the mesh itself when it already
    // belongs to the owner, else a copy of its geometry named "<name> Instance"
    // (or, with no mesh, a new one named after the owner) that the owner
    // then owns.
    static Mesh* InstantiateForOwner(Mesh* mesh, Object& owner);
    int32_t GetOwnerInstanceID() const { return m_Owner; }

private:
    // Whether any index of any submesh is not below the count.
    bool HasIndexAtOrAbove(int count) const;
    void RecalculateSubMeshBounds(int subMesh);
    void UpdateSubMeshVertexRange(int subMesh);
    void CopyGeometryFrom(const Mesh& source);
    // The count check shared by the channel setters other than positions.
    bool CheckChannelCount(const char* channelName, int count) const;
    // Replaces or (with no values) removes one channel other than positions;
    // destination gives the channel's array once resized.
    template <class Value, class Destination>
    void SetChannel(int channel, const char* channelName, const Value* values, int count, Destination destination);
    bool CheckIndicesInRange(const uint32_t* indices, int count) const;

    int32_t m_MeshUsageFlags = 0;
    bool m_IsReadable = true;
    int32_t m_Owner = 0;
    MeshVertexChannels m_VertexData;
    DynamicArray<uint16_t> m_IndexBuffer;
    DynamicArray<SubMesh> m_SubMeshes;
    AABB m_LocalAABB = kZeroAABB;
    MeshCollisionShapes m_CollisionShapes;
};

// A new empty mesh made by engine code: produced under the label with a new
// instance ID, reset and woken with the awake mode; null when the mesh class
// cannot be made.
Mesh* CreateMeshFromCode(int awakeMode, MemLabelIdentifier label);
