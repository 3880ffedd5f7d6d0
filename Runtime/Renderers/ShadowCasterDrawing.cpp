/*
 * Draws the casters selected by one bit of their cascade mask into the shadow target that is
 * already active. The selected passes are counted, given sort keys, sorted and then walked in
 * order, so that neighbours with equal state share one batch. The upper half of the key decides
 * when state is set again, together with the custom properties and the LOD fade. Pending batches
 * are flushed before device state changes, and the matrices, depth bias and cull mode are put back
 * at the end.
 */
#include "Runtime/Renderers/ShadowCasterDrawing.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The largest 14-bit value, which fits in the 16 bits the sort key leaves for depth.
constexpr uint32_t kDepthKeyMax = 16383;
constexpr int kTwoSidedCasting = 2;
// Renderer types that cast without normal bias: legacy particles, trails,
// lines and particle systems, whose normals do not face the light.
constexpr uint8_t kFirstUnbiasedRendererType = 5;
constexpr uint8_t kLastUnbiasedRendererType = 8;
constexpr float kNegativeFadeTolerance = 1e-6f;
constexpr float kFadeSteps = 16.0f;
// Sort arrays up to this many bytes live on the stack.
constexpr size_t kStackSortBytes = 2000;

// The index is looked up once and kept. It stays -1 if the lookup does not set it, which is why
// callers test for a negative index before touching the values.
int LightShadowBiasIndex()
{
    static const int s_Index = [] {
        int index = -1;
        FindBuiltinVector("moxel_LightShadowBias", &index);
        return index;
    }();
    return s_Index;
}

// Writes one item per caster pass without a bounds check. Its mask test and pass range must stay
// the same as those in CountItems, which sizes the array.
int FillItems(int index, const ShadowCasterList& casters, const ShadowCasterPassList& passes,
              const ShadowCullInfo& info, ShadowDrawItem* items)
{
    int count = 0;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.cascadeMask & (1 << index)) == 0)
            continue;
        const BaseRenderer& renderer = *caster.node->renderer;
        const uint32_t depth = ShadowCasterDepthKey(info.cullingWorldToClip, caster.bounds->center);
        for (int64_t p = caster.firstPass; p < caster.endPass; ++p)
        {
            Material& material = *passes[static_cast<size_t>(p)].material;
            material.GetPropertySheet();
            // The hash must be current before it enters the key, or the pass would be sorted and
            // grouped by its former state.
            if (material.AreHashesDirty())
                material.UpdateHashes();
            const uint64_t key =
                ShadowCasterSortKey(renderer.GetCastShadows() == kTwoSidedCasting,
                                    static_cast<uint32_t>(material.GetStateKeyHash()), renderer.GetMeshID(), depth);
            items[count++] = ShadowDrawItem{key, static_cast<int32_t>(c), p};
        }
    }
    return count;
}

int CountItems(int index, const ShadowCasterList& casters)
{
    int count = 0;
    for (const ShadowCaster& caster : casters)
        if ((caster.cascadeMask & (1 << index)) != 0)
            count += static_cast<int>(caster.endPass - caster.firstPass);
    return count;
}

void DrawItems(const ShadowDrawItem* items, int count, const ShadowCasterList& casters,
               const ShadowCasterPassList& passes, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderValues& values = device.GetBuiltinParamValues();
    const int biasIndex = LightShadowBiasIndex();
    BatchRenderer batch;
    const VertexChannelMap* current = nullptr;
    GfxCullMode lastCullMode = kGfxCullNotForced;
    uint32_t previousState = 0;
    uint32_t previousCustom = 0;
    float previousFade = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const ShadowDrawItem& item = items[i];
        const ShadowCaster& caster = casters[static_cast<size_t>(item.caster)];
        const ShadowCasterPass& pass = passes[static_cast<size_t>(item.pass)];
        BaseRenderer& renderer = *caster.node->renderer;
        renderer.GetWorldAABB();
        // Takes the two-sided bit and the 31 hash bits, and leaves out mesh and depth, so a change
        // of mesh alone does not set the pass again. Key 0x8000000500120034 gives state
        // 0x80000005.
        const uint32_t state = static_cast<uint32_t>(item.key >> 32);
        const ShaderPropertyBlock* custom = renderer.GetCustomProperties();
        const uint32_t customHash = custom != nullptr ? custom->GetHash() : 0;
        // The first item must force a setup, because its values could equal the zeros the previous
        // ones start with.
        const bool changed = i == 0 || state != previousState || customHash != previousCustom ||
                             !SameShadowLODFade(caster.lodFade, previousFade);
        previousState = state;
        previousCustom = customHash;
        previousFade = caster.lodFade;
        if (!changed)
        {
            // Sends out what was gathered so far, so this caster does not join the batch of the
            // casters before it.
            if (pass.shader != nullptr && pass.shader->IsBatchingDisabled(caster.lodFade))
                batch.Flush();
        }
        else
        {
            // Gathered draws belong to the old state and have to be submitted before any of it
            // changes.
            batch.Flush();
            SetLODFade(device, context, caster.lodFade);
            // The two-sided flag is the key's top bit, so in sorted order the forced mode changes
            // at most once in the loop.
            const GfxCullMode cullMode =
                renderer.GetCastShadows() == kTwoSidedCasting ? kGfxCullOff : kGfxCullNotForced;
            if (cullMode != lastCullMode)
            {
                device.SetForceCullMode(cullMode);
                lastCullMode = cullMode;
            }
            const uint8_t type = renderer.GetRendererType();
            const bool unbiased = type >= kFirstUnbiasedRendererType && type <= kLastUnbiasedRendererType;
            const Vector4f bias = biasIndex >= 0 ? values.GetVector(biasIndex) : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
            // Zeroes the normal bias in z only while the pass is being set. The saved vector goes
            // back right after, so the next group starts from the light's own bias.
            if (unbiased && biasIndex >= 0)
                values.SetVector(biasIndex, Vector4f(bias.x, bias.y, 0.0f, bias.w));
            current = pass.material->SetShadowCasterPassWithShader(pass.shader, context, pass.subShaderIndex);
            if (unbiased && biasIndex >= 0)
                values.SetVector(biasIndex, bias);
        }
        // If the pass could not be set, the items that share its state are skipped too, until the
        // next change of state.
        if (current != nullptr)
            batch.Add(&renderer, renderer.GetTransformInfo(), pass.subsetIndex, *current);
    }
    batch.Flush();
}
}  // namespace

void SortShadowDrawItems(ShadowDrawItem* items, int count)
{
    std::sort(items, items + count, [](const ShadowDrawItem& a, const ShadowDrawItem& b) { return a.key < b.key; });
}

uint32_t ShadowCasterDepthKey(const Matrix4x4f& worldToClip, const Vector3f& center)
{
    const Matrix4x4f& m = worldToClip;
    const float z = m.Get(2, 0) * center.x + m.Get(2, 1) * center.y + m.Get(2, 2) * center.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * center.x + m.Get(3, 1) * center.y + m.Get(3, 2) * center.z + m.Get(3, 3);
    if (w == 0.0f)
        return 0;
    const float depth = z / w;
    // Written as a negated comparison so that a NaN, which fails every ordered comparison, also
    // ends here and never reaches the integer conversion.
    if (!(depth >= 0.0f))
        return 0;
    if (depth > 1.0f)
        return kDepthKeyMax;
    // Truncates: z = 3 and w = 12 give a depth of 0.25, then 4095.75, then 4095.
    return static_cast<uint32_t>(depth * static_cast<float>(kDepthKeyMax));
}

uint64_t ShadowCasterSortKey(bool twoSided, uint32_t stateHash, uint32_t meshKey, uint32_t depthKey)
{
    MOXEL_ASSERT(depthKey <= kDepthKeyMax);
    // Bit 63 is the two-sided flag, bits 62 to 32 the state hash, 31 to 16 the mesh and 15 to 0
    // the depth. A two-sided pass with hash 5, mesh 0x12 and depth 0x34 gives 0x8000000500120034.
    return (static_cast<uint64_t>(twoSided ? 1 : 0) << 63) | (static_cast<uint64_t>(stateHash & 0x7FFFFFFFu) << 32) |
           (static_cast<uint64_t>(meshKey & 0xFFFFu) << 16) | depthKey;
}

bool SameShadowLODFade(float a, float b)
{
    // Needed before the step comparison, since -0.01 and 0.01 both truncate to step 0.
    if ((a < 0.0f) != (b < 0.0f))
        return false;
    if (a < 0.0f)
        return std::fabs(a - b) <= kNegativeFadeTolerance;
    // Fades match by step, not by distance: 0.50 and 0.55 are both step 8, while 0.55 and 0.57
    // fall into steps 8 and 9.
    return static_cast<int>(a * kFadeSteps) == static_cast<int>(b * kFadeSteps);
}

void RenderShadowCasters(int index, const ShadowCasterList& casters, const ShadowCasterPassList& passes,
                         const ShadowCullInfo& info, ShaderPassContext& context)
{
    MOXEL_ASSERT(index >= 0 && index < kMaxShadowCascades);
    GfxDevice& device = GetGfxDevice();
    // Sized from the items the mask selects, so that no caster, however many
    // passes it has, writes past the array.
    const int count = CountItems(index, casters);
    ShadowDrawItem stackItems[kStackSortBytes / sizeof(ShadowDrawItem)];
    std::vector<ShadowDrawItem, stl_allocator<ShadowDrawItem, kMemTempAllocId>> heapItems;
    ShadowDrawItem* items = stackItems;
    // With 24-byte items, 82 stay on the stack (1968 + 15 bytes) and 83 go to the heap (1992 +
    // 15).
    if (static_cast<size_t>(count) * sizeof(ShadowDrawItem) + 15 >= kStackSortBytes)
    {
        heapItems.resize(static_cast<size_t>(count));
        items = heapItems.data();
    }
    const int filled = FillItems(index, casters, passes, info, items);
    MOXEL_ASSERT(filled == count);
    SortShadowDrawItems(items, filled);
    device.GetFrameStats().counters.shadowCasters += filled;
    // Leaves before any device state is touched, so there is nothing to restore.
    if (filled == 0)
        return;

    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    device.SetGlobalDepthBias(1.0f, 1.0f);
    SetLODFade(device, context, 0.0f);
    DrawItems(items, filled, casters, passes, context);
    device.SetWorldMatrix(world);
    device.SetViewMatrix(view);
    device.SetGlobalDepthBias(0.0f, 0.0f);
    // The last caster may have been two-sided, which would leave culling forced off for later
    // draws.
    device.SetForceCullMode(kGfxCullNotForced);
}
