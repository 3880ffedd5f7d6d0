/*
 * Draws a queue of objects with fixed-function vertex lighting, in three phases. The first picks
 * each object's lights and sub-shader and emits one entry per usable pass; the second sorts the
 * entries; the third walks them, batching neighbours that share state. The phases are tied
 * together by the object index: it finds both the queue item and the offset of its light list in a
 * shared byte buffer. The sub-shader chosen in the first phase is written back to the queue item,
 * where the draw phase reads it again.
 */
#include "Runtime/Renderers/VertexLitRenderLoop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Lighting/ForwardLightSetup.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"

namespace
{
// A count and up to eight references per object.
constexpr size_t kVertexLightBytesPerObject = 28;

// The offset must be one that SelectVertexLitLights returned for this buffer. The count is copied
// out because the storage is plain bytes.
int32_t VertexLightCount(const ObjectLightBuffer& buffer, size_t offset)
{
    int32_t count;
    std::memcpy(&count, buffer.data() + offset, sizeof(count));
    return count;
}

// The references follow the count at the list's own alignment.
const VisibleLight* const* VertexLights(const ObjectLightBuffer& buffer, size_t offset)
{
    // With a list at offset 32, the count sits at 32 and the references start at 40.
    return reinterpret_cast<const VisibleLight* const*>(buffer.data() + offset + sizeof(int64_t));
}

// Compares the lists by content, so two objects with separate copies of the same lights can still
// share a batch. Order matters: the same lights in another order count as different. Unequal
// counts end the test before the second list could be read past its end.
bool SameVertexLights(const ObjectLightBuffer& buffer, size_t a, size_t b)
{
    const int32_t count = VertexLightCount(buffer, a);
    return count == VertexLightCount(buffer, b) &&
           std::equal(VertexLights(buffer, a), VertexLights(buffer, a) + count, VertexLights(buffer, b));
}

bool SameVertexLitState(const LoopStateKey& a, const LoopStateKey& b, const ObjectLightBuffer& buffer)
{
    return SameDrawState(a, b) && SameVertexLights(buffer, a.lightsOffset, b.lightsOffset);
}
}  // namespace

void DoVertexLitRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, ShaderPassContext& context, bool opaque,
                           const VisibleLightSet& lights, bool mainOpaquePass)
{
    CullResults* results = loop.GetCullResults();
    const bool rgbm = AreLightmapsRGBMEncoded();
    const uint32_t qualityOptions = GetQualityRequiredOptions();

    // Objects keep offsets into the buffer, which reallocates as it grows.
    ObjectLightBuffer vertexLights;
    vertexLights.reserve(queue.size() * kVertexLightBytesPerObject);
    std::vector<size_t> lightOffsets;
    lightOffsets.reserve(queue.size());
    std::vector<RenderPassEntry> entries;
    entries.reserve(queue.size());

    for (size_t objectIndex = 0; objectIndex < queue.size(); ++objectIndex)
    {
        RenderObjectData& data = queue[objectIndex];
        const bool lightmapped = IsEntryLightmapped(data);
        const NodeLights nodeLights = FindNodeLights(results, *data.node);
        // Pushed before any of the skips below, so lightOffsets stays in step with the queue and
        // can be indexed by object index.
        lightOffsets.push_back(SelectVertexLitLights(vertexLights, nodeLights.entries, nodeLights.count, lights));

        const Shadrix::RuntimeShader* runtime = data.shader->GetRuntimeShader();
        int subShader = data.subShaderIndex & ~kMirroredSubShaderBit;
        if (subShader == kNoReplacementSubShader)
        {
            // No replacement sub-shader was set, so the shader's own choice for this path is used,
            // which depends on whether the object is lightmapped. A negative index means there is
            // none, and the object gets no entries.
            subShader =
                runtime != nullptr
                    ? runtime->pathSubShader[lightmapped ? kShaderPathVertexLitLightmapped : kShaderPathVertexLit]
                    : -1;
            if (subShader < 0)
                continue;
            // Only the low 15 bits take the index; the mirrored flag is carried over, since the
            // draw phase masks it off again and the sort and state key see the whole item.
            data.subShaderIndex = static_cast<uint16_t>((data.subShaderIndex & kMirroredSubShaderBit) |
                                                        (static_cast<uint16_t>(subShader) & 0x7FFFu));
        }
        if (runtime == nullptr)
            continue;
        const Shadrix::SubShader& chosen = *runtime->subShaders[static_cast<size_t>(subShader)];
        PassUsability usability;
        usability.lightmapped = lightmapped;
        usability.rgbmLightmaps = rgbm;
        const auto usable = [&](int pass) {
            const Shadrix::Pass& shaderPass = *chosen.passes[static_cast<size_t>(pass)];
            // The expression is zero, meaning enabled, unless the pass wants soft vegetation and
            // the quality options lack that bit.
            usability.optionsEnabled =
                ((shaderPass.softVegetation ? kQualityOptionSoftVegetation : 0u) & ~qualityOptions) == 0;
            return IsVertexLitPassUsable(shaderPass.lightMode, usability);
        };
        int usableCount = 0;
        // Stops at two because only "one" or "more than one" matters for the multi-pass bit.
        for (int pass = 0; pass < chosen.passCount && usableCount < 2; ++pass)
            usableCount += usable(pass) ? 1 : 0;
        bool first = true;
        for (int pass = 0; pass < chosen.passCount; ++pass)
        {
            if (!usable(pass))
                continue;
            uint32_t word = static_cast<uint32_t>(pass) & kPassWordIndexMask;
            // The first bit marks the first usable pass, not pass 0. If pass 0 is unusable and
            // passes 1 and 2 are usable, pass 1 gets the first and multi-pass bits and pass 2 just
            // the multi-pass bit.
            if (first)
                word |= kVertexLitFirstPassBit;
            if (usableCount > 1)
                word |= kVertexLitMultiPassBit;
            first = false;
            entries.push_back({static_cast<int32_t>(objectIndex), word});
        }
    }

    SortPassEntries(entries, queue, opaque ? PassSortOrder::kVertexLitOpaque : PassSortOrder::kVertexLitTransparent);

    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetViewMatrix());
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    if (const LightmapSettings* settings = GetLightmapSettings())
        SetLightmapDecodeValues(*settings, &context);
    if (mainOpaquePass)
        camera.ClearNoSkybox(false);
    camera.ExecuteCommandBuffers(opaque ? BeforeForwardOpaque : BeforeForwardAlpha, context);

    CameraRenderableWalk renderables(loop.GetQueueFirst(), results, loop.HasReplacementShader());
    BatchRenderer batch(&ResolvePropertyBlockTexture);
    LoopStateKey previous;
    // Stays null until a pass is set. If setting a pass yields null, the entries sharing that
    // state are skipped until the state changes.
    const VertexChannelMap* channels = nullptr;
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const RenderPassEntry& entry : entries)
    {
        RenderObjectData& data = queue[static_cast<size_t>(entry.objectIndex)];
        BaseRenderer& renderer = *data.node->renderer;
        if (renderables.NeedsAdvance(data.queue))
        {
            // Pending geometry belongs before the camera's other renderables at this point of the
            // queue, so it is drawn before they run.
            batch.Flush();
            renderables.AdvanceTo(data.queue, context);
        }
        const int passIndex = PassWordIndex(entry.passWord);
        const int subShader = data.subShaderIndex & ~kMirroredSubShaderBit;
        const size_t lightsOffset = lightOffsets[static_cast<size_t>(entry.objectIndex)];
        const float lodFade = data.node->lodFade;

        const LoopStateKey key = MakeLoopStateKey(data, passIndex, lightsOffset);
        const bool stateChanged = !SameVertexLitState(key, previous, vertexLights);

        device.SetWorldMatrix(identity);
        SetRendererLightmapScaleOffset(renderer, device, data.staticBatchKey != 0);
        if (!stateChanged)
        {
            const bool multiPass = (entry.passWord & kVertexLitMultiPassBit) != 0;
            // Even with unchanged state, these entries must not merge with the ones before them:
            // multi-pass objects outside a static batch, and shaders that disable batching at this
            // fade.
            if ((data.staticBatchKey == 0 && multiPass) || data.shader->IsBatchingDisabled(lodFade))
                batch.Flush();
        }
        else
        {
            // Must come before any state below is touched, or the pending geometry would be drawn
            // with the new entry's lights, lightmaps and pass.
            batch.Flush();
            previous = key;
            SetLODFade(device, context, lodFade);
            batch.SetDynamicBatchingAllowed(!data.shader->IsBatchingDisabled(lodFade));
            SetEntryLightmaps(data, context);
            SetupVertexLights(VertexLightCount(vertexLights, lightsOffset), VertexLights(vertexLights, lightsOffset));
            channels = data.material->SetPassWithShader(passIndex, data.shader, context, subShader);
        }
        if (channels != nullptr)
            batch.Add(&renderer, data.node->transformInfo, data.subsetIndex, *channels);
    }
    // The last batch has no later state change to flush it, and it has to be out before the
    // remaining renderables run.
    batch.Flush();
    renderables.Finish(loop.GetQueueEnd(), context);
    // Set again so the command buffers below start from this loop's view, whatever the renderables
    // left.
    device.SetViewMatrix(loop.GetViewMatrix());
    camera.ExecuteCommandBuffers(opaque ? AfterForwardOpaque : AfterForwardAlpha, context);
}
