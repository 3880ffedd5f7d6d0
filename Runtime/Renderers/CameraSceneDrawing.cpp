#include "Runtime/Renderers/CameraSceneDrawing.h"

#include <algorithm>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/GfxDevice/Batching/MeshBatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Renderers/RenderDepthPass.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

namespace
{
// Time values taken from the player's clock.
constexpr float kTimeFromClock = -1.0f;

// The first queue in queue order, grouped by material; the second in queue
// order, back to front. Ties keep the queue's order.
void SortForDrawing(std::vector<const RenderObjectData*>& items, bool opaque)
{
    std::stable_sort(items.begin(), items.end(), [opaque](const RenderObjectData* a, const RenderObjectData* b) {
        if (a->queue != b->queue)
            return a->queue < b->queue;
        if (opaque)
            return a->material < b->material;
        return a->sortDistance < b->sortDistance;
    });
}

uint32_t PropertyBlockHash(const BaseRenderer& renderer)
{
    const ShaderPropertyBlock* block = renderer.GetCustomProperties();
    return block != nullptr ? block->GetHash() : ShaderPropertyBlock::kEmptyHash;
}

bool SameRun(const RenderObjectData& a, const RenderObjectData& b)
{
    const BaseRenderer& first = *a.node->renderer;
    const BaseRenderer& second = *b.node->renderer;
    return a.material == b.material && a.shader == b.shader && a.subShaderIndex == b.subShaderIndex &&
           first.GetRendererType() == second.GetRendererType() &&
           PropertyBlockHash(first) == PropertyBlockHash(second) && first.CanDynamicBatch() && second.CanDynamicBatch();
}

// One pass over a run of items through the batch renderer: one item drawn
// alone, longer runs together.
void DrawRun(BatchRenderer& batch, const RenderObjectData* const* run, int count, const VertexChannelMap& channels,
             bool batchable)
{
    batch.SetDynamicBatchingAllowed(batchable);
    for (int i = 0; i < count; ++i)
        batch.Add(run[i]->node->renderer, run[i]->node->renderer->GetTransformInfo(), run[i]->subsetIndex, channels);
    batch.Flush();
}

// The sub-shader an entry draws with and its pass count.
int EntrySubShader(const RenderObjectData& entry)
{
    const int stored = entry.subShaderIndex & ~kMirroredSubShaderBit;
    return stored == kNoReplacementSubShader ? entry.shader->GetActiveSubShaderIndex() : stored;
}

int EntryPassCount(const RenderObjectData& entry, int subShader)
{
    if ((entry.subShaderIndex & ~kMirroredSubShaderBit) == kNoReplacementSubShader)
        return entry.material->GetPassCount();
    return entry.shader->GetRuntimeShader()->subShaders[static_cast<size_t>(subShader)]->passCount;
}

const VertexChannelMap* SetEntryPass(const RenderObjectData& entry, int pass, int subShader, ShaderPassContext& context)
{
    if ((entry.subShaderIndex & ~kMirroredSubShaderBit) == kNoReplacementSubShader)
        return entry.material->SetPass(pass, context, subShader);
    return entry.material->SetPassWithShader(pass, entry.shader, context, subShader);
}

void DrawQueue(const RenderObjectQueue& queue, ShaderPassContext& context, bool opaque)
{
    std::vector<const RenderObjectData*> items;
    items.reserve(queue.size());
    for (const RenderObjectData& entry : queue)
        items.push_back(&entry);
    SortForDrawing(items, opaque);

    BatchRenderer batch(&ResolvePropertyBlockTexture);
    size_t start = 0;
    while (start < items.size())
    {
        size_t end = start + 1;
        while (end < items.size() && SameRun(*items[start], *items[end]))
            ++end;
        const RenderObjectData& first = *items[start];
        const int subShader = EntrySubShader(first);
        const bool batchable = !first.shader->IsBatchingDisabled(0.0f);
        const int passCount = EntryPassCount(first, subShader);
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelMap* channels = SetEntryPass(first, pass, subShader, context);
            if (channels != nullptr)
                DrawRun(batch, &items[start], static_cast<int>(end - start), *channels, batchable);
        }
        start = end;
    }
}

}  // namespace

void DoForwardRenderLoop(RenderLoop& /*loop*/, const RenderObjectQueue& queue, ShaderPassContext& context, bool opaque)
{
    DrawQueue(queue, context, opaque);
}

void DoVertexLitRenderLoop(RenderLoop& /*loop*/, const RenderObjectQueue& queue, ShaderPassContext& context,
                           bool opaque)
{
    DrawQueue(queue, context, opaque);
}

void DrawCameraDepthPass(Camera& camera, CullResults& results, bool withNormals)
{
    std::vector<DepthPassItem> items;
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    if (!withNormals)
    {
        CollectDepthPassItems(results, view, results.replacementShader, items);
        RenderDepthPass(items, view, 0, GetDefaultPassContext());
        return;
    }
    Shader* shader = GetCameraDepthNormalsShader();
    if (shader == nullptr)
        return;
    static const int s_RenderType = ShaderTagRegistry::GetID("RenderType");
    CollectReplacementItems(results, view, *shader, s_RenderType, items);
    RenderWithReplacementShader(items, view, GetDefaultPassContext());
}

void DrawVisibleRenderers(Camera& camera, CullResults& results, ShaderPassContext& context, int flags)
{
    GetGlobalCallbacks().beforeCameraRender.Invoke(camera);
    UpdateBuiltinTimeValues(kTimeFromClock);
    if (camera.GetRenderLoop() == nullptr)
        camera.SetRenderLoop(RenderLoop::Create(camera), &RenderLoop::Destroy);
    camera.GetRenderLoop()->DoRenderLoop(camera.GetRenderingPath(), results, context, flags);
    DrawCameraRenderables(results, context);
}
