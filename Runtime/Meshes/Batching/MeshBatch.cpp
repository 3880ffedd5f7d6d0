/*
 * Draws a run of mesh items with as few device calls as their data permits. DrawMeshBatch walks
 * the run from front to back and cuts it into consecutive groups, so items are drawn in the order
 * given. Items of one static batch become one draw of several index ranges; small compatible
 * meshes are fed into one dynamic batch from their CPU copies; what fits neither is drawn alone
 * through DrawMeshStreams. The size totals gathered while a dynamic group is extended are kept in
 * the walker and size the batch that is opened next.
 */
#include "Runtime/Meshes/Batching/MeshBatch.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"

namespace
{
constexpr uint32_t kColorAndTexCoordBits = 0x7C;
// Index allowance for joining one triangle strip to another in a shared index list.
constexpr int kStripJoinIndices = 3;
constexpr uint32_t kNormalChannelBit = 1u << kShaderChannelNormal;

// Every colour and texture-coordinate bit from the lowest set one up to the
// highest set one, so meshes differing in a gap still share a layout.
uint32_t WidenChannelMask(uint32_t mask)
{
    // With bits 2 and 5 set, as in 0x24, low is 2 and high is 5, the span is 0x3C, and bits 3 and
    // 4 are added. Bits outside 0x7C pass through unchanged.
    const uint32_t inner = mask & kColorAndTexCoordBits;
    if (inner == 0)
        return mask;
    const int low = std::countr_zero(inner);
    const int high = 31 - std::countl_zero(inner);
    const uint32_t span = ((1u << (high + 1)) - 1u) & ~((1u << low) - 1u);
    return mask | span;
}

Mesh* MeshOf(const MeshRenderItem& item) { return item.renderer != nullptr ? item.renderer->GetCachedMesh() : nullptr; }

Mesh* AdditionalOf(const MeshRenderItem& item)
{
    return item.renderer != nullptr ? item.renderer->GetAdditionalVertexStreamsMesh() : nullptr;
}

// 0 stands for no static batch, so an item without a renderer takes the path of an unbatched one.
uint32_t StaticBatchOf(const MeshRenderItem& item)
{
    return item.renderer != nullptr ? item.renderer->GetStaticBatchID() : 0;
}

// The item's sub-mesh, or null.
const Mesh::SubMesh* SubMeshOf(const MeshRenderItem& item, Mesh*& mesh)
{
    // The mesh is handed back even when the sub-mesh index is bad; only a non-null result promises
    // that both can be used. An index out of range is refused here, whereas DrawMeshSubmesh clamps
    // it.
    mesh = MeshOf(item);
    if (mesh == nullptr || item.submesh < 0 || item.submesh >= mesh->GetSubMeshCount())
        return nullptr;
    return &mesh->GetSubMesh(item.submesh);
}

// The item's sub-mesh of the same topology as the group's, or null.
const Mesh::SubMesh* SubMeshLike(const MeshRenderItem& item, const Mesh::SubMesh& group, Mesh*& mesh)
{
    const Mesh::SubMesh* submesh = SubMeshOf(item, mesh);
    return submesh != nullptr && submesh->topology == group.topology ? submesh : nullptr;
}

// A strip of 10 indices counts as 13, while a list of 10 counts as 10. The totals held against the
// index limits are sums of these costs.
int BatchIndexCost(const Mesh::SubMesh& submesh)
{
    return static_cast<int>(submesh.indexCount) + (submesh.topology == kPrimitiveTriangleStrip ? kStripJoinIndices : 0);
}

bool IsTessellating(const GfxDevice& device)
{
    return device.IsShaderActive(kShaderStageHull) || device.IsShaderActive(kShaderStageDomain);
}

// Two meshes match when each channel in the mask has the same format and dimension and is present
// in both or absent from both.
bool SameBatchChannels(const Mesh& a, const Mesh& b, uint32_t mask)
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& x = a.GetVertexData().GetChannel(channel);
        const ChannelInfo& y = b.GetVertexData().GetChannel(channel);
        if (x.format != y.format || x.dimension != y.dimension)
            return false;
    }
    // Equal formats are not enough: a channel one mesh has and the other lacks would break a
    // shared declaration.
    return (a.GetChannelMask() & mask) == (b.GetChannelMask() & mask);
}

// An item without a usable sub-mesh is dropped silently. The property block is applied again for
// each draw, ahead of the matrix and the draw call.
void DrawSingle(GfxDevice& device, const MeshRenderItem& item, const VertexChannelMap& channels, uint32_t channelMask,
                const Shadrix::PropertySheet* propertyBlock)
{
    Mesh* mesh = nullptr;
    if (SubMeshOf(item, mesh) == nullptr)
        return;
    if (propertyBlock != nullptr)
        device.ApplyShaderProperties(*propertyBlock);
    device.SetWorldMatrixAndType(item.world, ToTransformTypeFlags(static_cast<int>(item.transformFlags)));
    DrawMeshStreams(device, *mesh, item.submesh, AdditionalOf(item), channels, channelMask);
}

// Holds references to the device, run and channel map, so it must not outlive them. The run must
// have at least one item, which DrawMeshBatch checks before it calls Walk.
class BatchWalker
{
public:
    BatchWalker(GfxDevice& device, const MeshBatchRun& run, const VertexChannelMap& channels)
        : m_Device(device), m_Run(run), m_Channels(channels), m_PassMask(channels.channelMask),
          m_WidenedMask(WidenChannelMask(channels.channelMask))
    {}

    void Walk()
    {
        // The run shares the first renderer's property block.
        const MeshBatchSource* renderer = m_Run.items[0].renderer;
        m_PropertyBlock = renderer != nullptr ? renderer->GetPropertyBlock() : nullptr;
        if (m_PropertyBlock != nullptr)
            m_Device.ApplyShaderProperties(*m_PropertyBlock);
        // Each group covers at least its first item, so start moves forward and the loop ends.
        int start = 0;
        while (start < m_Run.count)
            start = DrawGroupAt(start);
    }

private:
    // Draws the group that starts at `start`; answers where the next starts.
    int DrawGroupAt(int start)
    {
        const MeshRenderItem& first = m_Run.items[start];
        Mesh* mesh = nullptr;
        const Mesh::SubMesh* submesh = SubMeshOf(first, mesh);
        VertexStreamSet set;
        // The streams fetched here are the ones a static group draws with. An item for which they
        // cannot be had still counts as a group of one, so the walk goes on past it.
        if (submesh == nullptr || !mesh->GetVertexStreams(set, m_WidenedMask, AdditionalOf(first), 0))
        {
            DrawSingle(m_Device, first, m_Channels, m_WidenedMask, m_PropertyBlock);
            return start + 1;
        }
        // Static batching takes precedence: such an item is not considered for a dynamic batch,
        // even if its group turns out to hold it alone.
        if (StaticBatchOf(first) != 0)
            return DrawStaticGroup(start, *mesh, *submesh, set);
        int end = start + 1;
        if (QualifiesForDynamic(first, *mesh, *submesh))
            end = ExtendDynamic(start, *mesh, *submesh);
        if (end - start >= 2)
        {
            DrawDynamicGroup(start, end, *mesh, *submesh);
            return end;
        }
        // The group is a single item here, either unfit for dynamic batching or with no fitting
        // item after it.
        for (int i = start; i < end; ++i)
            DrawSingle(m_Device, m_Run.items[i], m_Channels, m_WidenedMask, m_PropertyBlock);
        return end;
    }

    // Extends the group while items can share the first one's buffers, declaration and matrix,
    // then issues one draw with a range for each item. The first item that does not fit ends the
    // group and starts the next.
    int DrawStaticGroup(int start, Mesh& mesh, const Mesh::SubMesh& submesh, const VertexStreamSet& set)
    {
        const uint32_t batch = StaticBatchOf(m_Run.items[start]);
        int indexTotal = BatchIndexCost(submesh);
        int end = start + 1;
        for (; end < m_Run.count; ++end)
        {
            const MeshRenderItem& item = m_Run.items[end];
            Mesh* other = nullptr;
            const Mesh::SubMesh* next = SubMeshLike(item, submesh, other);
            // A shared batch number alone is not proof of a shared buffer, so the vertex buffer is
            // compared too. The null test on next comes before other is used, as other may be null
            // when it fails.
            if (StaticBatchOf(item) != batch || next == nullptr ||
                other->GetDeviceVertexBuffer(0) != mesh.GetDeviceVertexBuffer(0) ||
                !SameBatchChannels(mesh, *other, m_PassMask))
                break;
            const int cost = BatchIndexCost(*next);
            // A total equal to the limit still fits. The first item is taken without this test.
            if (indexTotal + cost > GfxDevice::GetMaxCustomIndexCount())
                break;
            indexTotal += cost;
        }
        const bool tessellating = IsTessellating(m_Device);
        std::vector<DrawBuffersRange> ranges;
        ranges.reserve(static_cast<size_t>(end - start));
        int primitives = 0;
        int vertices = 0;
        for (int i = start; i < end; ++i)
        {
            const MeshRenderItem& item = m_Run.items[i];
            // The loop above has shown that mesh and sub-mesh exist. The range carries its own
            // topology, which is used for the primitive count in place of the sub-mesh's.
            const DrawBuffersRange range = MeshOf(item)->GetSubMeshDrawRange(item.submesh, tessellating);
            primitives += GetPrimitiveCount(range.topology, static_cast<int>(range.indexCount));
            vertices += static_cast<int>(range.vertexCount);
            ranges.push_back(range);
        }
        // One matrix serves the whole draw, so the items' own matrices after the first are not
        // used.
        Matrix4x4f world = m_Run.items[start].world;
        m_Device.SetWorldMatrixAndType(world, kTransformUniformScale);
        m_Device.DrawBuffers(set.indexBuffer, set.streams, set.streamCount, ranges.data(),
                             static_cast<int>(ranges.size()), set.declaration, m_Channels);
        m_Device.AddBatchingStats(primitives, vertices, end - start);
        return end;
    }

    // Tests only the item that would open a batch; ExtendDynamic applies its own limits to those
    // that follow. Line strips are left out because joining two would draw a line between them,
    // and mirrored items because mirroring reverses their winding.
    bool QualifiesForDynamic(const MeshRenderItem& item, const Mesh& mesh, const Mesh::SubMesh& submesh) const
    {
        const int joinedIndices =
            static_cast<int>(submesh.indexCount) + (submesh.topology == kPrimitiveTriangleStrip ? 1 : 0);
        return m_Run.dynamicBatchingAllowed &&
               CanDynamicBatch(mesh, m_WidenedMask, static_cast<int>(submesh.vertexCount)) &&
               joinedIndices <= kDynamicBatchMaxFirstIndices &&
               (item.transformFlags & kTransformOddNegativeScale) == 0 && submesh.topology != kPrimitiveLineStrip &&
               AdditionalOf(item) == nullptr;
    }

    // Answers the end of the group and leaves its vertex and index totals in the members that
    // DrawDynamicGroup reads, so the two must be called in turn for the same group.
    int ExtendDynamic(int start, const Mesh& mesh, const Mesh::SubMesh& submesh)
    {
        int vertexTotal = static_cast<int>(submesh.vertexCount);
        int indexTotal = BatchIndexCost(submesh);
        int end = start + 1;
        // Batches mostly repeat one mesh: its streams and channels, once
        // found fit, need no second look.
        const Mesh* fitting = &mesh;
        for (; end < m_Run.count; ++end)
        {
            const MeshRenderItem& item = m_Run.items[end];
            Mesh* other = nullptr;
            const Mesh::SubMesh* next = SubMeshLike(item, submesh, other);
            // This runs for a repeated mesh as well, since its items may use sub-meshes with
            // different vertex counts.
            if ((item.transformFlags & kTransformOddNegativeScale) != 0 || StaticBatchOf(item) != 0 ||
                AdditionalOf(item) != nullptr || next == nullptr ||
                !CanDynamicBatch(*other, m_WidenedMask, static_cast<int>(next->vertexCount)))
                break;
            // The limits differ at the edge: the vertex total must stay below its limit, while the
            // index total may reach its own.
            if (vertexTotal + static_cast<int>(next->vertexCount) >= kDynamicBatchVertexLimit ||
                indexTotal + BatchIndexCost(*next) > kDynamicBatchMaxIndices)
                break;
            VertexStreamSet set;
            // Channels are compared with the group's first mesh, whose layout the batch is built
            // from, and not with the mesh just before.
            if (other != fitting && (!other->GetVertexStreams(set, m_WidenedMask, nullptr, 0) ||
                                     !SameBatchChannels(mesh, *other, m_WidenedMask)))
                break;
            fitting = other;
            vertexTotal += static_cast<int>(next->vertexCount);
            indexTotal += BatchIndexCost(*next);
        }
        m_VertexTotal = vertexTotal;
        m_IndexTotal = indexTotal;
        return end;
    }

    void DrawDynamicGroup(int start, int end, const Mesh& mesh, const Mesh::SubMesh& submesh)
    {
        // Widening may have added channels the mesh lacks; they are dropped so that the packed
        // vertex holds only data that exists.
        const uint32_t mask = m_WidenedMask & mesh.GetChannelMask();
        MeshVertexData first;
        mesh.GetVertexDataInfo(first);
        uint32_t stride = 0;
        const VertexChannelsLayout packed = MakePackedVertexLayout(first.layout, mask, stride);
        m_Device.BeginDynamicBatching(m_Channels, mask, stride, m_Device.GetVertexDeclaration(packed), m_VertexTotal,
                                      m_IndexTotal, static_cast<GfxPrimitiveType>(submesh.topology));
        // Each mesh's shared data is held while the batch reads its CPU copy,
        // once for a run of items of the same mesh.
        std::vector<SharedMeshData*> held;
        const Mesh* heldMesh = nullptr;
        MeshVertexData vertices;
        for (int i = start; i < end; ++i)
        {
            const MeshRenderItem& item = m_Run.items[i];
            Mesh& itemMesh = *MeshOf(item);
            const Mesh::SubMesh& itemSubmesh = itemMesh.GetSubMesh(item.submesh);
            // Under non-uniform scale, normals turned by the plain matrix would no longer be
            // perpendicular to the surface. The costlier transform is asked for only when the pass
            // reads normals.
            const uint32_t flags =
                (item.transformFlags & kTransformNonUniformScale) != 0 && (m_PassMask & kNormalChannelBit) != 0
                    ? kBatchNormalsInverseTranspose
                    : 0u;
            const uint16_t* indices = itemMesh.GetSubMeshIndexData(item.submesh);
            // A skipped item leaves the batch smaller than the totals it was opened with, which
            // are upper bounds.
            if (indices == nullptr)
                continue;
            // Only the mesh just before is remembered: for items of meshes A, B, A the first is
            // acquired twice, and the list then releases it twice.
            if (&itemMesh != heldMesh)
            {
                held.push_back(itemMesh.AcquireSharedMeshData());
                heldMesh = &itemMesh;
                itemMesh.GetVertexDataInfo(vertices);
            }
            m_Device.DynamicBatchMesh(item.world, vertices, static_cast<int>(itemSubmesh.firstVertex),
                                      static_cast<int>(itemSubmesh.vertexCount), indices,
                                      static_cast<int>(itemSubmesh.indexCount), flags);
        }
        m_Device.EndDynamicBatching(kTransformUniformScale);
        // Released only after the batch has ended, once for each entry, so acquisitions and
        // releases stay paired.
        for (SharedMeshData* data : held)
            m_Device.ReleaseSharedMeshData(data);
    }

    GfxDevice& m_Device;
    const MeshBatchRun& m_Run;
    const VertexChannelMap& m_Channels;
    uint32_t m_PassMask;
    uint32_t m_WidenedMask;
    int m_VertexTotal = 0;
    int m_IndexTotal = 0;
    const Shadrix::PropertySheet* m_PropertyBlock = nullptr;
};
}  // namespace

// Refuses a mesh without channels or without a CPU copy of its vertices, which the batch must
// read. The last limit weighs vertices by the channels used: 100 vertices with 3 channels count as
// 300.
bool CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, int vertexCount)
{
    const uint32_t used = mesh.GetChannelMask() & channelMask;
    if (mesh.GetChannelMask() == 0 || mesh.GetVertexData().GetDataPtr() == nullptr ||
        vertexCount > kDynamicBatchMaxMeshVertices)
        return false;
    return vertexCount * std::popcount(used) <= kDynamicBatchMaxMeshAttributes;
}

// False means the streams or the index buffer were not to be had and nothing was drawn. True does
// not promise a draw, as an empty sub-mesh is passed over in DrawMeshSubmesh.
bool DrawMeshStreams(GfxDevice& device, Mesh& mesh, int subMesh, Mesh* additionalStreams,
                     const VertexChannelMap& channels, uint32_t channelMask)
{
    VertexStreamSet set;
    if (!mesh.GetVertexStreams(set, channelMask, additionalStreams, 0) || set.indexBuffer == nullptr)
        return false;
    DrawMeshSubmesh(device, set, mesh, channels, subMesh);
    return true;
}

void DrawMeshSubmesh(GfxDevice& device, const VertexStreamSet& streams, const Mesh& mesh,
                     const VertexChannelMap& channels, int subMeshIndex)
{
    const int subMeshCount = mesh.GetSubMeshCount();
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower one.
    if (subMeshCount == 0)
        return;
    // With 3 sub-meshes, index 7 draws sub-mesh 2 and index -1 draws sub-mesh 0.
    const int subMesh = std::clamp(subMeshIndex, 0, subMeshCount - 1);
    const DrawBuffersRange range = mesh.GetSubMeshDrawRange(subMesh, IsTessellating(device));
    if (range.indexCount == 0)
        return;
    device.DrawBuffers(streams.indexBuffer, streams.streams, streams.streamCount, &range, 1, streams.declaration,
                       channels);
}

void DrawMeshBatch(GfxDevice& device, const MeshBatchRun& run, const VertexChannelMap& channels)
{
    // The walker reads the first item before it tests the count, so an empty run must stop here.
    if (run.items == nullptr || run.count <= 0)
        return;
    BatchWalker(device, run, channels).Walk();
}

// Works on the global device, unlike the draw functions above, which use the one they are given.
void SetDeviceWorldMatrixAndType(const Matrix4x4f& world, uint32_t transformFlags)
{
    GetGfxDevice().SetWorldMatrixAndType(world, ToTransformTypeFlags(static_cast<int>(transformFlags)));
}
