// Queueing and submitting the draws of one pass.
#include "Runtime/Camera/BatchRenderer.h"

#include "Runtime/Camera/RetainedArrayStorage.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"

namespace
{
// Read at each Flush of two or more instances, so a change also affects draws already queued.
bool g_BuildEnablesDynamicBatching = true;

// Each render loop's batch renderer queues about as many draws as the last
// one: its queue starts on the storage the last one grew.
RetainedArrayStorage<BatchInstanceData>& GetRetainedInstanceStorage()
{
    static RetainedArrayStorage<BatchInstanceData> s_Storage(kMemRendererId);
    return s_Storage;
}
}  // namespace

void SetBuildEnablesDynamicBatching(bool enabled) { g_BuildEnablesDynamicBatching = enabled; }

bool GetBuildEnablesDynamicBatching() { return g_BuildEnablesDynamicBatching; }

BatchRenderer::BatchRenderer(ShaderPropertyBlock::TextureResolver resolveTexture)
    : m_ResolveTexture(resolveTexture), m_Device(GetGfxDevice())
{
    // Take comes first so that reserve allocates only when the retained storage is smaller than
    // the initial capacity.
    GetRetainedInstanceStorage().Take(m_Instances);
    m_Instances.reserve(kInitialCapacity);
}

// Returns the storage without drawing: instances still queued reach the device only if Flush ran
// before.
BatchRenderer::~BatchRenderer() { GetRetainedInstanceStorage().Give(m_Instances); }

// Clearing after the apply makes each pending set go to the device once; with nothing pending, a
// draw costs only the empty check.
void BatchRenderer::ApplyPendingProperties()
{
    if (m_PendingProperties.IsEmpty())
        return;
    Shadrix::PropertySheet sheet;
    m_PendingProperties.FillPropertySheet(sheet, m_ResolveTexture);
    m_Device.ApplyShaderProperties(sheet);
    m_PendingProperties.Clear();
}

void BatchRenderer::Add(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex,
                        const VertexChannelMap& channels)
{
    MOXEL_ASSERT(renderer != nullptr);
    ApplyPendingProperties();
    const bool canBatch = (channels.flags & VertexChannelMap::kBatchable) != 0 && renderer->CanDynamicBatch();
    // Channel maps are compared by address, so equal maps at two addresses split a batch, and the
    // map must outlive the queue. With one map, two batchable draws of type 1 followed by one of
    // type 2 submit the pair together, then queue the third.
    if (&channels != m_CurrentChannels || renderer->GetRendererType() != m_CurrentRendererType || !canBatch)
    {
        // Must precede the two assignments, since Flush draws the old queue with the old channels.
        Flush();
        m_CurrentChannels = &channels;
        m_CurrentRendererType = renderer->GetRendererType();
    }
    if (!canBatch)
    {
        // The queue is empty by now, so this draw keeps its place after the earlier ones.
        DrawNow(renderer, transformInfo.worldMatrix, transformInfo.transformType, subsetIndex, channels);
        return;
    }
    m_Instances.push_back(
        BatchInstanceData{transformInfo.worldMatrix, renderer, subsetIndex, transformInfo.transformType});
}

void BatchRenderer::Flush()
{
    if (m_Instances.empty())
        return;
    MOXEL_ASSERT(m_CurrentChannels != nullptr);
    // Add keeps one renderer type per queue, so the first renderer can draw for all. The reference
    // is valid only until the clear below.
    const BatchInstanceData& first = m_Instances[0];
    if (m_Instances.size() == 1)
    {
        DrawNow(first.renderer, first.worldMatrix, first.transformType, first.subsetIndex, *m_CurrentChannels);
    }
    else
    {
        const bool dynamicBatching = m_DynamicBatchingAllowed && GetBuildEnablesDynamicBatching();
        first.renderer->RenderMultiple(m_Instances.data(), static_cast<int>(m_Instances.size()), dynamicBatching,
                                       *m_CurrentChannels);
    }
    // Keeps the capacity for the next batch.
    m_Instances.clear();
}

// Leaves the queue untouched: instances added earlier and not yet flushed are drawn after this
// one.
void BatchRenderer::RenderSingle(BaseRenderer* renderer, const TransformInfo& transformInfo, int subsetIndex,
                                 const VertexChannelMap& channels)
{
    MOXEL_ASSERT(renderer != nullptr);
    ApplyPendingProperties();
    DrawNow(renderer, transformInfo.worldMatrix, transformInfo.transformType, subsetIndex, channels);
}

void BatchRenderer::DrawNow(BaseRenderer* renderer, const Matrix4x4f& worldMatrix, uint8_t transformType,
                            int subsetIndex, const VertexChannelMap& channels)
{
    m_Device.SetWorldMatrixAndType(worldMatrix, ToTransformTypeFlags(transformType));
    renderer->Render(subsetIndex, channels);
}
