// The terrain patch's one-frame renderer: its pool and its draw.
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/GfxDevice/VertexFormat/MeshGeometry.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Support/FixedSizePool.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
constexpr uint32_t kPatchRendererPoolPageSize = 7200;

FixedSizePool* g_PatchRendererPool = nullptr;

void CreatePatchRendererPool(void*)
{
    // The class is final, so no larger derived object can ask this pool for a block.
    g_PatchRendererPool = new FixedSizePool("QuadTreeNodeRenderer", sizeof(QuadTreeNodeRenderer),
                                            kPatchRendererPoolPageSize, kMemTerrainId, alignof(QuadTreeNodeRenderer));
}

void DestroyPatchRendererPool(void*)
{
    delete g_PatchRendererPool;
    // Cleared because operator delete tests it: a renderer deleted after this point skips the pool
    // instead of calling through a dangling pointer.
    g_PatchRendererPool = nullptr;
}

const StaticInitCleanupEntry g_PatchRendererPoolEntry(&CreatePatchRendererPool, &DestroyPatchRendererPool, 0);
}  // namespace

void* QuadTreeNodeRenderer::operator new(size_t size)
{
    MOXEL_ASSERT_MSG(g_PatchRendererPool != nullptr, "terrain patch renderers made before start-up or after shutdown");
    return g_PatchRendererPool->Allocate(size);
}

void QuadTreeNodeRenderer::operator delete(void* block)
{
    if (g_PatchRendererPool != nullptr)
        g_PatchRendererPool->Deallocate(block);
}

// Both pointers are kept, not owned, and Render writes to the node, so terrain and node must
// outlive the draw.
void QuadTreeNodeRenderer::SetPatch(TerrainRenderer* terrain, QuadTreeNode* node, int32_t probeUsage,
                                    int32_t probeAnchor)
{
    m_Terrain = terrain;
    m_Node = node;
    SetReflectionProbeUsage(probeUsage);
    SetProbeAnchor(probeAnchor);
}

void QuadTreeNodeRenderer::Render(int /*subsetIndex*/, const VertexChannelMap& channels)
{
    if (m_Terrain == nullptr || m_Node == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    if (const ShaderPropertyBlock* block = GetCustomProperties(); block != nullptr && !block->IsEmpty())
        ApplyPropertyBlock(*block, device);
    QuadTreeNode& node = *m_Node;
    // The buffers live in the node, not in this one-frame renderer, so a patch whose bits are
    // clear and whose buffers exist goes straight to the draw.
    if ((node.flags & kQuadTreeNodeVerticesStale) != 0 || node.vertexBuffer == nullptr)
    {
        // The old buffer goes back to the terrain before the pointer is overwritten; afterwards
        // nothing here could return it.
        if (node.vertexBuffer != nullptr)
            m_Terrain->ReturnVertexBuffer(node.vertexBuffer);
        node.vertexBuffer = m_Terrain->BuildPatchVertexBuffer(node.x, node.y, node.level, node.vertexStride);
        node.drawRange.vertexCount = Heightmap::kPatchVertices;
        node.drawRange.firstVertex = 0;
        // A buffer the device refused keeps the bit: the next frame tries again.
        if (node.vertexBuffer != nullptr)
            node.flags &= static_cast<uint8_t>(~kQuadTreeNodeVerticesStale);
    }
    if ((node.flags & kQuadTreeNodeIndicesStale) != 0 || node.indexBuffer == nullptr)
    {
        // Unlike the vertex buffer, the old index buffer is simply replaced, with no return to the
        // terrain. The call also fills in the index count, which depends on the stitch mask: 1536
        // indices as a triangle list with no side stitched, 1440 with all four.
        node.indexBuffer =
            m_Terrain->GetPatchIndexBuffer(static_cast<uint32_t>(node.stitchMask), node.drawRange.indexCount);
        // A triangle list even where GetPatchIndices holds a strip, since strips are expanded
        // before upload.
        node.drawRange.topology = kPrimitiveTriangles;
        node.drawRange.firstIndexByte = 0;
        if (node.indexBuffer != nullptr)
            node.flags &= static_cast<uint8_t>(~kQuadTreeNodeIndicesStale);
    }
    // Whichever buffer was made stays in the node with its bit cleared, so the next frame retries
    // only the missing one.
    if (node.vertexBuffer == nullptr || node.indexBuffer == nullptr)
        return;
    const MeshVertexFormat* format = m_Terrain->GetVertexFormat();
    VertexStreamSource streams[kMaxVertexStreams];
    int streamCount = 1;
    // Stream 0 carries all the patch's own vertex data, with the stride that
    // BuildPatchVertexBuffer stored in the node.
    streams[0].buffer = node.vertexBuffer;
    streams[0].stride = static_cast<uint32_t>(node.vertexStride);
    VertexDeclaration* declaration = format->GetVertexDeclaration(device, channels.channelMask);
    // Takes both the channels the draw wants and those the patch format has; on failure the draw
    // is dropped, but the node keeps its buffers.
    if (!AddDefaultVertexBuffersForDraw(device, streams, streamCount, node.drawRange, channels.channelMask,
                                        format->GetChannelMask()))
        return;
    device.DrawBuffers(node.indexBuffer, streams, streamCount, &node.drawRange, 1, declaration, channels);
}
