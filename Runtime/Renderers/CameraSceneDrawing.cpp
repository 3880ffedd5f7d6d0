#include "Runtime/Renderers/CameraSceneDrawing.h"

#include <algorithm>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/Batching/MeshBatch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/BuiltinTimeValues.h"

namespace
{
// Queues up to this one are opaque: drawn first, in queue order.
constexpr int kLastOpaqueQueue = 2500;
// Time values taken from the player's clock.
constexpr float kTimeFromClock = -1.0f;

// One sub-mesh of one renderer with one material.
struct DrawItem
{
    BaseRenderer* renderer;
    Material* material;
    Shader* shader;
    int subset;
    int queue;
    float depth;
};

void CollectItems(const Matrix4x4f& view, const CullResults& results, std::vector<DrawItem>& items)
{
    for (const VisibleNode& node : results.visibleRenderers)
    {
        BaseRenderer& renderer = *node.renderer;
        auto* component = dynamic_cast<Renderer*>(&renderer);
        if (component == nullptr || !component->GetEnabled())
            continue;
        const float depth = -view.MultiplyPoint3(node.transformInfo.worldAABB.center).z;
        for (int m = 0; m < renderer.GetMaterialCount(); ++m)
        {
            auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(m).GetInstanceID()));
            Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
                continue;
            items.push_back(
                {&renderer, material, shader, renderer.GetSubsetIndex(m), material->GetActualRenderQueue(), depth});
        }
    }
    // Opaque queues in order, grouped by material so runs share a pass;
    // the rest back to front.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aOpaque = a.queue <= kLastOpaqueQueue;
        const bool bOpaque = b.queue <= kLastOpaqueQueue;
        if (aOpaque != bOpaque)
            return aOpaque;
        if (aOpaque)
            return a.queue != b.queue ? a.queue < b.queue : a.material < b.material;
        return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
    });
}

uint32_t PropertyBlockHash(const BaseRenderer& renderer)
{
    const ShaderPropertyBlock* block = renderer.GetCustomProperties();
    return block != nullptr ? block->GetHash() : ShaderPropertyBlock::kEmptyHash;
}

bool SameRun(const DrawItem& a, const DrawItem& b)
{
    return a.material == b.material && a.renderer->GetRendererType() == b.renderer->GetRendererType() &&
           PropertyBlockHash(*a.renderer) == PropertyBlockHash(*b.renderer) && a.renderer->CanDynamicBatch() &&
           b.renderer->CanDynamicBatch();
}

// One pass over a run of items through the batch renderer: one item drawn
// alone, longer runs together.
void DrawRun(BatchRenderer& batch, const DrawItem* run, int count, const VertexChannelMap& channels, bool batchable)
{
    batch.SetDynamicBatchingAllowed(batchable);
    for (int i = 0; i < count; ++i)
        batch.Add(run[i].renderer, run[i].renderer->GetTransformInfo(), run[i].subset, channels);
    batch.Flush();
}

void DrawItems(const std::vector<DrawItem>& items, ShaderPassContext& context)
{
    BatchRenderer batch(&ResolvePropertyBlockTexture);
    size_t start = 0;
    while (start < items.size())
    {
        size_t end = start + 1;
        while (end < items.size() && SameRun(items[start], items[end]))
            ++end;
        const DrawItem& first = items[start];
        const int subShader = first.shader->GetActiveSubShaderIndex();
        const bool batchable = !first.shader->IsBatchingDisabled(0.0f);
        const int passCount = first.material->GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelMap* channels = first.material->SetPass(pass, context, subShader);
            if (channels != nullptr)
                DrawRun(batch, &items[start], static_cast<int>(end - start), *channels, batchable);
        }
        start = end;
    }
}

}  // namespace

void DrawVisibleRenderers(Camera& camera, CullResults& results, ShaderPassContext& context, int /*flags*/)
{
    GetGlobalCallbacks().beforeCameraRender.Invoke(camera);
    UpdateBuiltinTimeValues(kTimeFromClock);
    std::vector<DrawItem> items;
    CollectItems(camera.GetWorldToCameraMatrix(), results, items);
    DrawItems(items, context);
}
