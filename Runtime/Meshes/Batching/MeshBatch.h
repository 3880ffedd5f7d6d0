// DrawMeshBatch: draws a run of render items that share one material pass,
// cutting it into groups drawn the cheapest way the data allows: items of
// one statically combined mesh as one draw with several ranges, small
// meshes transformed on the CPU into one dynamic batch, the rest one by one.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Numerics/Matrix4x4.h"

class GfxDevice;
class Mesh;
struct VertexStreamSet;
namespace Shadrix
{
class PropertySheet;
}  // namespace Shadrix

// What batching asks of a renderer: its mesh, its static batch, its extra
// streams and its own property values.
class MeshBatchSource
{
public:
    virtual ~MeshBatchSource() = default;
    // 0 when the renderer is not part of a static batch.
    virtual uint32_t GetStaticBatchID() const { return 0; }
    // The mesh to draw; null when the renderer has none.
    virtual Mesh* GetCachedMesh() const = 0;
    // A mesh whose streams are drawn with the mesh's; null when none.
    virtual Mesh* GetAdditionalVertexStreamsMesh() const { return nullptr; }
    // Values this renderer sets over the material's; null when none.
    virtual const Shadrix::PropertySheet* GetPropertyBlock() const { return nullptr; }
};

struct MeshRenderItem
{
    Matrix4x4f world;
    const MeshBatchSource* renderer = nullptr;
    int32_t submesh = 0;
    uint32_t transformFlags = 0;
};

struct MeshBatchRun
{
    const MeshRenderItem* items = nullptr;
    int count = 0;
    bool dynamicBatchingAllowed = true;
};

// Per-mesh and per-batch limits of dynamic batching, and the static limit.
constexpr int kDynamicBatchMaxMeshVertices = 300;
constexpr int kDynamicBatchMaxMeshAttributes = 900;
constexpr int kDynamicBatchMaxFirstIndices = 31999;
constexpr int kDynamicBatchMaxIndices = 32000;
constexpr int kDynamicBatchVertexLimit = 65536;

// Whether a mesh of `vertexCount` vertices drawn with the channels of
// `channelMask` is small enough to batch dynamically.
// The mesh needs its CPU copy (vertices and indices) for that.
bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, int vertexCount);

// `channels` assigns the pass's program inputs; its channel mask is what
// the pass reads. The shared data of every mesh batched on the CPU is held
// while its vertices are read and then handed to the device's release.
void DrawMeshBatch(GfxDevice& device, const MeshBatchRun& run, const VertexChannelMap& channels);

// Draws the sub-mesh (which the caller checked exists) with the streams of
// the mesh and of the additional mesh that the channel mask reads, default
// buffers standing in for channels neither has; false, drawing nothing,
// when the meshes give no streams or no index buffer.
bool DrawMeshStreams(GfxDevice& device, Mesh& mesh, int subMesh, Mesh* additionalStreams,
                     const VertexChannelMap& channels, uint32_t channelMask);
// Draws one sub-mesh from streams the mesh gave: an index past the last
// sub-mesh draws the last, a negative one the first, and a mesh without
// sub-meshes or a range without indices draws nothing. Quads (or strips
// while tessellating) are drawn from the sub-mesh's triangle-list range.
void DrawMeshSubmesh(GfxDevice& device, const VertexStreamSet& streams, const Mesh& mesh,
                     const VertexChannelMap& channels, int subMeshIndex);

// The device's SetWorldMatrixAndType with a render item's matrix and flags.
void SetDeviceWorldMatrixAndType(const Matrix4x4f& world, uint32_t transformFlags);
