// What a mesh's file gave it, checked before anything indexes with it:
// sub-mesh ranges, blend-shape ranges and the bone-weight count.
#include <cstdint>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Meshes/Mesh.h"

namespace
{
// The byte offset must start on a whole index, and the index and vertex ranges must end inside the
// mesh. The sums are made in 64 bits, so a damaged start of 4294967295 with 2 vertices ends at
// 4294967297 and fails, where 32 bits would wrap to 1 and pass.
bool IsSubMeshInRange(const Mesh::SubMesh& subMesh, uint64_t indexCount, uint64_t vertexCount)
{
    return subMesh.firstByte % Mesh::kBytesPerIndex == 0 &&
           uint64_t{subMesh.firstByte} / Mesh::kBytesPerIndex + subMesh.indexCount <= indexCount &&
           subMesh.topology >= kMeshTopologyNone && subMesh.topology <= kMeshTopologyPoints &&
           uint64_t{subMesh.firstVertex} + subMesh.vertexCount <= vertexCount;
}

// Follows the chain the data is read by: a channel names a run of shapes, a shape names a run of
// blend-shape vertices, and each of those names a mesh vertex. An empty set passes.
bool AreBlendShapesInRange(const BlendShapeData& shapes, uint64_t vertexCount)
{
    for (const BlendShapeVertex& vertex : shapes.vertices)
    {
        if (vertex.index >= vertexCount)
            return false;
    }
    for (const MeshBlendShape& shape : shapes.shapes)
    {
        if (uint64_t{shape.firstVertex} + shape.vertexCount > shapes.vertices.size())
            return false;
    }
    for (const MeshBlendShapeChannel& channel : shapes.channels)
    {
        // Frame fields are signed, so negatives are refused as well. Frame 2 with a count of 3
        // ends at 5 and needs at least five shapes and five full weights, as both arrays are
        // indexed by frame.
        const int64_t end = int64_t{channel.frameIndex} + channel.frameCount;
        if (channel.frameIndex < 0 || channel.frameCount < 0 || end > static_cast<int64_t>(shapes.shapes.size()) ||
            end > static_cast<int64_t>(shapes.fullWeights.size()))
            return false;
    }
    return true;
}
}  // namespace

void Mesh::SetBoneNameHashes(const uint32_t* hashes, int count, uint32_t rootHash)
{
    m_BoneNameHashes.assign(hashes, hashes + count);
    m_RootBoneNameHash = rootHash;
}

// Repairs instead of failing: each part that does not fit is logged and emptied, and the rest of
// the mesh stays usable.
void Mesh::ValidateLoadedData()
{
    const uint64_t indexCount = GetIndexCount();
    const uint64_t vertexCount = static_cast<uint64_t>(GetVertexCount());
    for (size_t i = 0; i < m_SubMeshes.size(); ++i)
    {
        SubMesh& subMesh = m_SubMeshes[i];
        if (IsSubMeshInRange(subMesh, indexCount, vertexCount))
            continue;
        LogError(FormatTempString("Mesh '%s': sub-mesh %d lies outside the mesh's indices or vertices and is emptied",
                                  GetName(), static_cast<int>(i))
                     .c_str(),
                 0, GetInstanceID());
        // The slot stays in the array, so the sub-meshes after it keep their numbers.
        subMesh = SubMesh();
        subMesh.topology = kMeshTopologyTriangles;
    }
    if (!AreBlendShapesInRange(m_Shapes, vertexCount))
    {
        LogError(
            FormatTempString("Mesh '%s': blend shapes reach outside their arrays and are dropped", GetName()).c_str(),
            0, GetInstanceID());
        m_Shapes = BlendShapeData();
    }
    const DynamicArray<BoneWeight>& skin = m_SharedData->m_Skin;
    if (!skin.empty() && skin.size() != vertexCount)
    {
        LogError(FormatTempString("Mesh '%s': %d bone weights for %d vertices are cleared", GetName(),
                                  static_cast<int>(skin.size()), static_cast<int>(vertexCount))
                     .c_str(),
                 0, GetInstanceID());
        // The skin sits in m_SharedData, so this mesh unshares before it clears. The reference
        // above was taken before that and is not used after it; the clearing goes through the
        // member again.
        UnshareMeshData();
        m_SharedData->m_Skin.clear();
        ClearSkinCaches();
    }
}
