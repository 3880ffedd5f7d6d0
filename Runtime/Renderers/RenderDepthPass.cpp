/*
 * Collects depth-only and replacement-shader draws as flat item lists, sorts them and draws them.
 * Items come either from the visible nodes of a cull or from a render queue, and one template per
 * source feeds a maker function that accepts or rejects each material slot. Depth items use shadow
 * caster passes and are batched; replacement items run all passes of the chosen sub-shader one by
 * one. AddToDepthTextures ties both paths together for a camera's depth and depth-normals
 * textures. Items hold plain pointers, so nodes, materials and shaders must outlive the list.
 */
#include "Runtime/Renderers/RenderDepthPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr float kLODFadeSteps = 16.0f;

const ShaderPropertyBlock* PropertyBlockOf(const DepthPassItem& item)
{
    // Callers compare the pointer, so two blocks with equal content still count as different.
    return item.node->renderer->GetCustomProperties();
}

void FillItem(const VisibleNode& node, int materialIndex, Material& material, Shader& shader, int subShader,
              float depth, DepthPassItem& item)
{
    const BaseRenderer& renderer = *node.renderer;
    // The depth goes into the sort key only and is not stored in the item, so it cannot be
    // recovered after collection.
    item.sortKey = MakeDepthPassSortKey(subShader, static_cast<int32_t>(renderer.GetStaticBatchMeshID()), depth,
                                        material.GetInstanceID());
    item.subShaderIndex = subShader;
    item.material = &material;
    item.node = &node;
    item.shader = &shader;
    item.materialIndex = materialIndex;
    item.sortingKey = renderer.GetSortKey();
    item.distanceSortingOrder = static_cast<int16_t>(renderer.GetDistanceSortingOrder());
}

// The item for one material slot; false when the pass leaves it out.
bool MakeItem(const VisibleNode& node, int materialIndex, Material* material, Shader* replacement, float depth,
              DepthPassItem& item)
{
    // Materials past the last queue of the first range write nothing into this depth.
    if (material == nullptr || material->GetActualRenderQueue() > kFirstQueueLastRenderQueue)
        return false;
    Shader* own = material->GetShader();
    Shader* shader = replacement != nullptr ? replacement : own;
    // The material's own shader is required even with a replacement, because the sub-shader lookup
    // takes both.
    if (own == nullptr || shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return false;
    const int subShader = FindReplacementSubShader(*own, *material, replacement, -1);
    int passIndex = 0;
    // Only the existence of a caster pass matters here; its index is discarded and the draw asks
    // the material for the pass again. A sub-shader without one drops the slot, which guarantees
    // later that each item has something to draw.
    if (subShader < 0 || shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
        return false;
    FillItem(node, materialIndex, *material, *shader, subShader, depth, item);
    return true;
}

Material* MaterialOf(const BaseRenderer& renderer, int index)
{
    auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(index).GetInstanceID()));
    // An empty or destroyed material slot falls back to the default material, so its geometry can
    // still be drawn.
    return material != nullptr ? material : Material::GetDefaultMaterial();
}

void SortItems(std::vector<DepthPassItem>& items)
{
    // Keys keep only some bits of each field, so unrelated items can tie. The stable sort leaves
    // those in collection order, which keeps the result repeatable.
    std::stable_sort(items.begin(), items.end(),
                     [](const DepthPassItem& a, const DepthPassItem& b) { return a.sortKey < b.sortKey; });
}

// Decides whether two items can be drawn with one state setup. It compares the full values because
// the sort key is too coarse to prove a match.
bool ShareBatch(const DepthPassItem& a, const DepthPassItem& b)
{
    return a.material == b.material && a.shader == b.shader && a.subShaderIndex == b.subShaderIndex &&
           PropertyBlockOf(a) == PropertyBlockOf(b) && IsSameLODFadeStep(a.node->lodFade, b.node->lodFade);
}

// The replacement pass's item for one material slot; false when the
// replacement has no sub-shader for it.
bool MakeReplacementItem(const VisibleNode& node, int materialIndex, Material* material, Shader& replacement,
                         int tagIndex, float depth, DepthPassItem& item)
{
    Shader* own = material != nullptr ? material->GetShader() : nullptr;
    if (own == nullptr || replacement.GetRuntimeShader() == nullptr)
        return false;
    // The tag index selects by shader tag, where MakeItem passes -1. Unlike MakeItem, this path
    // has no queue limit and needs no caster pass.
    const int subShader = FindReplacementSubShader(*own, *material, &replacement, tagIndex);
    if (subShader < 0)
        return false;
    FillItem(node, materialIndex, *material, replacement, subShader, depth, item);
    return true;
}

void SortReplacementItems(std::vector<DepthPassItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const DepthPassItem& a, const DepthPassItem& b) {
        // The renderer's sorting key leads here, unlike in the depth pass. The packed key follows,
        // and the distance sorting order settles the remaining ties in descending order.
        if (a.sortingKey != b.sortingKey)
            return a.sortingKey < b.sortingKey;
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        return a.distanceSortingOrder > b.distanceSortingOrder;
    });
}

// Every material slot of every visible node but those of renderers that only
// cast shadows, with the view-space depth of the node's centre.
template <class MakeFunction>
void CollectFromNodes(const CullResults& results, const Matrix4x4f& view, size_t reserve,
                      std::vector<DepthPassItem>& items, MakeFunction make)
{
    // Old content is dropped but capacity stays, so a caller can reuse one vector. The reserve is
    // a starting size and the list may grow past it.
    items.clear();
    items.reserve(reserve);
    for (const VisibleNode& node : results.visibleRenderers)
    {
        const BaseRenderer& renderer = *node.renderer;
        if (renderer.GetCastShadows() == kShadowCastingShadowsOnly)
            continue;
        // The depth is taken once per node, so all its material slots share it and differ in the
        // key through sub-shader and material.
        const float z = view.MultiplyPoint3(node.transformInfo.worldAABB.center).z;
        for (int m = 0; m < renderer.GetMaterialCount(); ++m)
        {
            DepthPassItem item;
            if (make(node, m, MaterialOf(renderer, m), z, item))
                items.push_back(item);
        }
    }
}

// Every entry of a queue, its sort distance as the depth.
template <class MakeFunction>
void CollectFromQueue(const RenderObjectQueue& queue, size_t reserve, std::vector<DepthPassItem>& items,
                      MakeFunction make)
{
    // Differs from the node version in two ways: each entry is already one material slot, and the
    // depth is the entry's sort distance, not a view-space z computed here.
    items.clear();
    items.reserve(reserve);
    for (const RenderObjectData& entry : queue)
    {
        if (entry.node->renderer->GetCastShadows() == kShadowCastingShadowsOnly)
            continue;
        DepthPassItem item;
        if (make(*entry.node, entry.materialIndex, entry.material, entry.sortDistance, item))
            items.push_back(item);
    }
}

}  // namespace

// Packs the sub-shader into bits 27 to 31, the low byte of the batch key into 19 to 26, the top
// ten depth bits into 9 to 18 and five material bits into 4 to 8. Sub-shader 1, batch 3, depth 2
// and material 10 give 0x081A0050. Higher fields win, so items group by state first.
uint32_t MakeDepthPassSortKey(int subShaderIndex, int32_t staticBatchKey, float depth, int32_t materialInstanceID)
{
    uint32_t depthBits = 0;
    // The top ten bits are the sign, the exponent and one mantissa bit, so 1, 1.5, 2 and 3 give
    // the consecutive steps 0xFE to 0x101. Negative depths sort after positive ones, with larger
    // magnitudes later.
    std::memcpy(&depthBits, &depth, sizeof depthBits);
    return (static_cast<uint32_t>(subShaderIndex & 0x1F) << 27) |
           ((static_cast<uint32_t>(staticBatchKey) & 0xFFu) << 19) | ((depthBits >> 22) << 9) |
           (((static_cast<uint32_t>(materialInstanceID) >> 1) & 0x1Fu) << 4);
}

// Fades match when sign and sixteenth agree: 0.50 and 0.55 both fall in step 8, while 0.57 is in
// step 9. The sign is tested separately because 0.01 and -0.01 share step 0.
bool IsSameLODFadeStep(float a, float b)
{
    return std::signbit(a) == std::signbit(b) &&
           std::floor(std::fabs(a) * kLODFadeSteps) == std::floor(std::fabs(b) * kLODFadeSteps);
}

void CollectDepthPassItems(const CullResults& results, const Matrix4x4f& view, Shader* replacement,
                           std::vector<DepthPassItem>& items)
{
    CollectFromNodes(
        results, view, results.visibleRenderers.size() / 2, items,
        [replacement](const VisibleNode& node, int m, Material* material, float depth, DepthPassItem& item) {
            return MakeItem(node, m, material, replacement, depth, item);
        });
    SortItems(items);
}

void CollectDepthPassItems(const RenderObjectQueue& queue, Shader* replacement, std::vector<DepthPassItem>& items)
{
    // The queue's material is fetched again from the renderer.
    CollectFromQueue(queue, queue.size() / 2, items,
                     [replacement](const VisibleNode& node, int m, Material*, float depth, DepthPassItem& item) {
                         return MakeItem(node, m, MaterialOf(*node.renderer, m), replacement, depth, item);
                     });
    SortItems(items);
}

void RenderDepthPass(const std::vector<DepthPassItem>& items, const Matrix4x4f& view, int flags,
                     ShaderPassContext& context)
{
    static BuiltinVectorName shadowBias("moxel_LightShadowBias");
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    // Zero replaces any bias left by earlier drawing, so the caster passes used here do not pick
    // it up.
    shadowBias.Set(&context, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    BatchRenderer batch(&ResolvePropertyBlockTexture);
    const VertexChannelMap* channels = nullptr;
    const DepthPassItem* batchStart = nullptr;
    for (const DepthPassItem& item : items)
    {
        // With non-zero flags, each item outside a static batch starts a new batch, even if it
        // would match the one before.
        const bool unbatched = flags != 0 && item.node->renderer->GetStaticBatchMeshID() == 0;
        // Items are compared with the first of the batch, not with their neighbour, so small fade
        // differences cannot drift across a run.
        if (batchStart == nullptr || unbatched || !ShareBatch(*batchStart, item))
        {
            // Pending draws must be issued before the fade and pass change below them.
            batch.Flush();
            batchStart = &item;
            SetLODFade(device, context, item.node->lodFade);
            channels = item.material->SetShadowCasterPassWithShader(item.shader, context, item.subShaderIndex);
        }
        // A null result applies to the whole batch, whose later items reuse the same channels.
        if (channels != nullptr)
            batch.Add(item.node->renderer, item.node->transformInfo,
                      item.node->renderer->GetSubsetIndex(item.materialIndex), *channels);
    }
    batch.Flush();
}

void CollectReplacementItems(const CullResults& results, const Matrix4x4f& view, Shader& replacement, int tagIndex,
                             std::vector<DepthPassItem>& items)
{
    CollectFromNodes(
        results, view, results.visibleRenderers.size() / 4, items,
        [&replacement, tagIndex](const VisibleNode& node, int m, Material* material, float depth, DepthPassItem& item) {
            return MakeReplacementItem(node, m, material, replacement, tagIndex, depth, item);
        });
    SortReplacementItems(items);
}

void CollectReplacementItems(const RenderObjectQueue& queue, Shader& replacement, int tagIndex,
                             std::vector<DepthPassItem>& items)
{
    CollectFromQueue(
        queue, queue.size() / 4, items,
        [&replacement, tagIndex](const VisibleNode& node, int m, Material* material, float depth, DepthPassItem& item) {
            return MakeReplacementItem(node, m, material, replacement, tagIndex, depth, item);
        });
    SortReplacementItems(items);
}

// Draws without batching, setting fade, pass and matrix for each item in list order. Items must
// come from a collect function, which has already checked that the shader has runtime data and
// that the sub-shader index is not negative.
void RenderWithReplacementShader(const std::vector<DepthPassItem>& items, const Matrix4x4f& view,
                                 ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    for (const DepthPassItem& item : items)
    {
        SetLODFade(device, context, item.node->lodFade);
        const Shadrix::RuntimeShader& runtime = *item.shader->GetRuntimeShader();
        const int passCount = runtime.subShaders[static_cast<size_t>(item.subShaderIndex)]->passCount;
        BaseRenderer& renderer = *item.node->renderer;
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelMap* channels =
                item.material->SetPassWithShader(pass, item.shader, context, item.subShaderIndex);
            // One pass that cannot be set is skipped, and the remaining passes of the item still
            // run.
            if (channels == nullptr)
                continue;
            SetDeviceWorldMatrixAndType(*item.node, item.node->transformInfo.transformType);
            renderer.Render(renderer.GetSubsetIndex(item.materialIndex), *channels);
        }
    }
}

// Adds a queue's objects to the camera's depth texture and then to its depth-normals texture, each
// only when the camera asks for it. A leftover pass skips the first step. After each step
// SetupRender is called for the camera, because the step has bound other surfaces.
void AddToDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                        const RenderObjectQueue& queue, Shader* replacement, bool ownDepthBuffer, bool leftoverPass,
                        ShaderPassContext& context)
{
    if (depthTexture == nullptr || queue.empty())
        return;
    constexpr int kSetupAfterDepth = kRenderFlagAfterOpaqueOutput | kRenderFlagSetTarget;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    const uint32_t mode = camera.GetDepthTextureMode();
    std::vector<DepthPassItem> items;
    if (!leftoverPass && GetDeviceCaps().hasDepthTextures && (mode & Camera::kDepthTexDepthBit) != 0)
    {
        RenderSurfaceBase* color = depthTexture->GetColorSurface();
        // Without a depth buffer of its own, the texture is paired with the depth surface active
        // on entry, which has to be read before the bind below replaces it.
        RenderSurfaceBase* depth =
            ownDepthBuffer ? depthTexture->GetDepthSurface() : device.GetActiveRenderDepthSurface();
        RenderTexture::SetActiveSurfaces(1, &color, depth, depthTexture, 0, -1, 0);
        CollectDepthPassItems(queue, replacement, items);
        RenderDepthPass(items, view, 0, context);
        camera.SetupRender(context, kSetupAfterDepth);
    }
    Shader* depthNormals = GetCameraDepthNormalsShader();
    if (depthNormalsTexture == nullptr || (mode & Camera::kDepthTexDepthNormalsBit) == 0 || depthNormals == nullptr)
        return;
    RenderSurfaceBase* color = depthNormalsTexture->GetColorSurface();
    // The active depth surface is read as an argument, before the call rebinds, so the objects are
    // tested against the depth in use at that moment.
    RenderTexture::SetActiveSurfaces(1, &color, device.GetActiveRenderDepthSurface(), depthNormalsTexture, 0, -1, 0);
    static const int s_RenderType = ShaderTagRegistry::GetID("RenderType");
    items.clear();
    CollectReplacementItems(queue, *depthNormals, s_RenderType, items);
    RenderWithReplacementShader(items, view, context);
    camera.SetupRender(context, leftoverPass ? kRenderFlagSetTarget : kSetupAfterDepth);
}
