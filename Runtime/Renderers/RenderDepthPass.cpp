#include "Runtime/Renderers/RenderDepthPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"

namespace
{
constexpr float kLODFadeSteps = 16.0f;

const ShaderPropertyBlock* PropertyBlockOf(const DepthPassItem& item)
{
    return item.node->renderer->GetCustomProperties();
}

// The item for one material slot; false when the pass leaves it out.
bool MakeItem(const VisibleNode& node, int materialIndex, Material* material, Shader* replacement, float depth,
              DepthPassItem& item)
{
    if (material == nullptr || material->GetActualRenderQueue() > kFirstQueueLastRenderQueue)
        return false;
    Shader* own = material->GetShader();
    Shader* shader = replacement != nullptr ? replacement : own;
    if (own == nullptr || shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return false;
    const int subShader = FindReplacementSubShader(*own, *material, replacement, -1);
    int passIndex = 0;
    if (subShader < 0 || shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
        return false;
    const BaseRenderer& renderer = *node.renderer;
    item.sortKey = MakeDepthPassSortKey(subShader, static_cast<int32_t>(renderer.GetStaticBatchMeshID()), depth,
                                        material->GetInstanceID());
    item.subShaderIndex = subShader;
    item.material = material;
    item.node = &node;
    item.shader = shader;
    item.materialIndex = materialIndex;
    item.sortingKey = renderer.GetSortKey();
    return true;
}

Material* MaterialOf(const BaseRenderer& renderer, int index)
{
    auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(index).GetInstanceID()));
    return material != nullptr ? material : Material::GetDefaultMaterial();
}

void SortItems(std::vector<DepthPassItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const DepthPassItem& a, const DepthPassItem& b) { return a.sortKey < b.sortKey; });
}

bool ShareBatch(const DepthPassItem& a, const DepthPassItem& b)
{
    return a.material == b.material && a.shader == b.shader && a.subShaderIndex == b.subShaderIndex &&
           PropertyBlockOf(a) == PropertyBlockOf(b) && IsSameLODFadeStep(a.node->lodFade, b.node->lodFade);
}

}  // namespace

uint32_t MakeDepthPassSortKey(int subShaderIndex, int32_t staticBatchKey, float depth, int32_t materialInstanceID)
{
    uint32_t depthBits = 0;
    std::memcpy(&depthBits, &depth, sizeof depthBits);
    return (static_cast<uint32_t>(subShaderIndex & 0x1F) << 27) |
           ((static_cast<uint32_t>(staticBatchKey) & 0xFFu) << 19) | ((depthBits >> 22) << 9) |
           (((static_cast<uint32_t>(materialInstanceID) >> 1) & 0x1Fu) << 4);
}

bool IsSameLODFadeStep(float a, float b)
{
    return std::signbit(a) == std::signbit(b) &&
           std::floor(std::fabs(a) * kLODFadeSteps) == std::floor(std::fabs(b) * kLODFadeSteps);
}

void CollectDepthPassItems(const CullResults& results, const Matrix4x4f& view, Shader* replacement,
                           std::vector<DepthPassItem>& items)
{
    items.clear();
    items.reserve(results.visibleRenderers.size() / 2);
    for (const VisibleNode& node : results.visibleRenderers)
    {
        const BaseRenderer& renderer = *node.renderer;
        if (renderer.GetCastShadows() == kShadowCastingShadowsOnly)
            continue;
        const float z = view.MultiplyPoint3(node.transformInfo.worldAABB.center).z;
        for (int m = 0; m < renderer.GetMaterialCount(); ++m)
        {
            DepthPassItem item;
            if (MakeItem(node, m, MaterialOf(renderer, m), replacement, z, item))
                items.push_back(item);
        }
    }
    SortItems(items);
}

void CollectDepthPassItems(const RenderObjectQueue& queue, Shader* replacement, std::vector<DepthPassItem>& items)
{
    items.clear();
    items.reserve(queue.size() / 2);
    for (const RenderObjectData& entry : queue)
    {
        const BaseRenderer& renderer = *entry.node->renderer;
        if (renderer.GetCastShadows() == kShadowCastingShadowsOnly)
            continue;
        DepthPassItem item;
        if (MakeItem(*entry.node, entry.materialIndex, MaterialOf(renderer, entry.materialIndex), replacement,
                     entry.sortDistance, item))
            items.push_back(item);
    }
    SortItems(items);
}

void RenderDepthPass(const std::vector<DepthPassItem>& items, const Matrix4x4f& view, int flags,
                     ShaderPassContext& context)
{
    static BuiltinVectorName shadowBias("moxel_LightShadowBias");
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    shadowBias.Set(&context, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    BatchRenderer batch(&ResolvePropertyBlockTexture);
    const VertexChannelMap* channels = nullptr;
    const DepthPassItem* batchStart = nullptr;
    for (const DepthPassItem& item : items)
    {
        const bool unbatched = flags != 0 && item.node->renderer->GetStaticBatchMeshID() == 0;
        if (batchStart == nullptr || unbatched || !ShareBatch(*batchStart, item))
        {
            batch.Flush();
            batchStart = &item;
            SetLODFade(device, context, item.node->lodFade);
            channels = item.material->SetShadowCasterPassWithShader(item.shader, context, item.subShaderIndex);
        }
        if (channels != nullptr)
            batch.Add(item.node->renderer, item.node->transformInfo,
                      item.node->renderer->GetSubsetIndex(item.materialIndex), *channels);
    }
    batch.Flush();
}
