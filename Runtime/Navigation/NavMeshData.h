// NavMeshData: one baked navigation mesh as an asset. The tiles are opaque
// blobs in the navigation tile format, used in place by the live mesh; the
// build parameters every tile was baked with; height meshes and terrain
// heightmaps for the exact ground height; the bake's automatic off-mesh
// links. Tiles read from a file of the other byte order are converted to
// native order as they are read.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

struct NavMeshTileData
{
    DECLARE_SERIALIZE(NavMeshTileData)
    DynamicArray<uint8_t> m_MeshData{kMemDynamicArrayId};
};

struct HeightmapData
{
    DECLARE_SERIALIZE(HeightmapData)
    Vector3f position{0.0f, 0.0f, 0.0f};
    PPtr<Object> terrainData;
};

// i >= 0: a leaf of triangles i to i + n - 1; i < 0: an inner node, skip -i
// nodes when its box is missed.
struct HeightMeshBVNode
{
    DECLARE_SERIALIZE(HeightMeshBVNode)
    Vector3f min{0.0f, 0.0f, 0.0f};
    Vector3f max{0.0f, 0.0f, 0.0f};
    int32_t i = 0;
    int32_t n = 0;
};

struct HeightMeshData
{
    DECLARE_SERIALIZE(HeightMeshData)
    DynamicArray<Vector3f> m_Vertices{kMemDynamicArrayId};
    DynamicArray<int32_t> m_Indices{kMemDynamicArrayId};  // three per triangle
    AABB m_Bounds{};
    DynamicArray<HeightMeshBVNode> m_Nodes{kMemDynamicArrayId};  // depth first
};

struct AutoOffMeshLinkData
{
    DECLARE_SERIALIZE(AutoOffMeshLinkData)
    Vector3f m_Start{0.0f, 0.0f, 0.0f};
    Vector3f m_End{0.0f, 0.0f, 0.0f};
    float m_Radius = 0.0f;
    uint16_t m_LinkType = 0;
    uint8_t m_Area = 0;
    uint8_t m_LinkDirection = 0;  // bit 0: both ways
};
static_assert(sizeof(AutoOffMeshLinkData) == 32);

class NavMeshData : public NamedObject
{
    DECLARE_OBJECT_CLASS(NavMeshData, NamedObject, 238, false)
public:
    NavMeshData(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // The live mesh never points into an asset that is being freed.
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    const std::vector<NavMeshTileData>& GetNavMeshTiles() const { return m_NavMeshTiles; }
    std::vector<NavMeshTileData>& GetNavMeshTiles() { return m_NavMeshTiles; }
    const MoxelNav::NavMeshParams& GetNavMeshParams() const { return m_NavMeshParams; }
    void SetNavMeshParams(const MoxelNav::NavMeshParams& params) { m_NavMeshParams = params; }
    const std::vector<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }
    const std::vector<HeightMeshData>& GetHeightMeshes() const { return m_HeightMeshes; }
    std::vector<HeightMeshData>& GetHeightMeshes() { return m_HeightMeshes; }
    const std::vector<AutoOffMeshLinkData>& GetOffMeshLinks() const { return m_OffMeshLinks; }
    std::vector<AutoOffMeshLinkData>& GetOffMeshLinks() { return m_OffMeshLinks; }

private:
    std::vector<NavMeshTileData> m_NavMeshTiles;
    MoxelNav::NavMeshParams m_NavMeshParams = {};
    std::vector<HeightmapData> m_Heightmaps;
    std::vector<HeightMeshData> m_HeightMeshes;
    std::vector<AutoOffMeshLinkData> m_OffMeshLinks;
};

// Converts one tile blob read from the other byte order to native order:
// the header, then the sections. Logs the failing step and leaves the bytes
// as they were; an empty blob is left alone.
void ConvertNavMeshTileToNative(DynamicArray<uint8_t>& data);
