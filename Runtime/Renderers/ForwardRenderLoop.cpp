/*
 * Draws a queue of render objects with forward lighting, for either the opaque or the transparent
 * part of a frame. One run goes through three steps in a fixed order: Prepare picks each object's
 * sub-shader and lights and turns its usable passes into entries, Sort orders the entries, and
 * Draw renders the shadow maps and then the entries. Entries refer to objects by their index in
 * the queue, and the light block offsets use the same index, so the queue must not be reordered
 * between the steps. The shadow receivers gathered in Prepare decide which lights get a shadow map
 * in Draw. Draw shares the pass context and its keywords with the shadow code and sets pass state
 * again only when an entry's state key differs from the previous one.
 */
#include "Runtime/Renderers/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/ForwardLightSetup.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/ObjectStateKey.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Renderers/ScreenSpaceShadows.h"
#include "Runtime/Renderers/ShadowMapRendering.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Threading/JobScheduling.h"

namespace
{
// A light block reserves this much per object before the loop starts.
constexpr size_t kLightBlockBytesPerObject = 160;
// Fades that differ by no more than this count as equal in SameLightBlocks, so a rounding
// difference does not split a batch.
constexpr float kLightFadeTolerance = 1e-6f;

template <class T> using TempVector = std::vector<T, stl_allocator<T, kMemTempAllocId>>;

// Floats as unsigned keys in the floats' order.
uint32_t OrderedFloatBits(float value)
{
    // A set sign bit means a negative value, whose bits grow with its magnitude, so they are
    // inverted; other values get the top bit set to land above all negatives. For example -2 gives
    // 0x3FFFFFFF, -1 gives 0x407FFFFF and 1 gives 0xBF800000.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// The bits unchanged, which do not follow the order of the floats across the sign. MakeSortKey
// takes just the top byte of them.
uint32_t RawFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Flipping the sign bit shifts the signed range onto the unsigned one with its order kept: -1
// becomes 0x7FFFFFFF, 0 becomes 0x80000000 and 1 becomes 0x80000001.
uint32_t OrderedSigned(int32_t value) { return static_cast<uint32_t>(value) ^ 0x80000000u; }

// A null object gets the key of instance ID 0, so entries without a material or shader sort next
// to each other.
uint32_t InstanceIDKey(const Object* object) { return OrderedSigned(object != nullptr ? object->GetInstanceID() : 0); }

// One entry's keys packed highest priority first: ordered word by word,
// then by the entry's pass index and object index.
struct PassSortKey
{
    // words[0] decides first. What the words hold differs between opaque and transparent orders,
    // so keys are comparable only when made with the same order.
    uint64_t words[4];
    RenderPassEntry entry;
};

// Opaque orders put state above the exact distance, so that equal state ends up adjacent and
// batches; transparent orders put the distance above state, because blending depends on the
// drawing order.
PassSortKey MakeSortKey(const RenderPassEntry& entry, const RenderObjectData& data, PassSortOrder order)
{
    // The two loops mark the first pass with different bits of the pass word, so the order also
    // tells which bit to test.
    const bool vertexLit = order == PassSortOrder::kVertexLitOpaque || order == PassSortOrder::kVertexLitTransparent;
    const bool opaque = order == PassSortOrder::kForwardOpaque || order == PassSortOrder::kVertexLitOpaque;
    const uint32_t firstPassBit = vertexLit ? kVertexLitFirstPassBit : kForwardFirstPassBit;
    // Entries with the first-pass bit sort before the others.
    const uint64_t notFirst = (entry.passWord & firstPassBit) != 0 ? 0u : 1u;
    // The vertex-lit orders compare the static lightmap index alone, the forward orders the whole
    // word with the second index in its upper half.
    const uint64_t lightmap = vertexLit ? (data.lightmapIndices & kStaticLightmapIndexMask) : data.lightmapIndices;
    const uint32_t staticBatch = OrderedSigned(data.staticBatchKey);
    // In forward orders the inverted key puts objects with a positive static batch key before
    // those with key 0. The inversion happens in 32 bits before widening, so the upper half stays
    // free for the lightmap.
    const uint64_t batchKey = vertexLit ? staticBatch : ~staticBatch;
    const uint64_t shaderKey = vertexLit ? 0u : InstanceIDKey(data.shader);
    const uint64_t materialKey = InstanceIDKey(data.material);
    const uint64_t passIndex = static_cast<uint64_t>(PassWordIndex(entry.passWord));
    // The sorting key fills the upper 32 bits and the queue bits 16 to 31. Flipping bit 15 keeps
    // negative queues below positive ones: queue -1 becomes 0x7FFF and queue 0 becomes 0x8000. The
    // low 16 bits stay clear for the opaque order's first-pass flag and distance band.
    const uint64_t layerAndQueue = (static_cast<uint64_t>(data.sortingKey) << 32) |
                                   (static_cast<uint64_t>(static_cast<uint16_t>(data.queue ^ 0x8000)) << 16);

    PassSortKey key{};
    key.entry = entry;
    if (opaque)
    {
        // The top byte holds the sign and the upper seven exponent bits, so one band covers a
        // factor of four in distance: values from 0.5 up to just below 2 all give 0x3F. Among
        // negative values -1 gives 0xBF and -100 gives 0xC2, so the value nearer to zero comes
        // first.
        const uint64_t band = RawFloatBits(data.sortDistance) >> 24;
        // Within a queue all first passes come before the later passes, whatever their distance.
        // The band sits above the state keys, which gives a coarse distance order while objects of
        // one band can still group by state.
        key.words[0] = layerAndQueue | (notFirst << 8) | band;
        key.words[1] = (lightmap << 32) | batchKey;
        key.words[2] = (shaderKey << 32) | materialKey;
        // Nearest first: the exact distance descending.
        key.words[3] = (passIndex << 32) | static_cast<uint32_t>(~OrderedFloatBits(data.sortDistance));
    }
    else
    {
        key.words[0] = layerAndQueue;
        // The distance ascends here, the reverse of the opaque order, so the farthest object is
        // drawn first. At equal distance the material index keeps a renderer's materials in their
        // order, and the first-pass flag comes after it so that one material's passes stay
        // together.
        key.words[1] = (static_cast<uint64_t>(OrderedFloatBits(data.sortDistance)) << 32) |
                       (static_cast<uint64_t>(data.materialIndex) << 16) | notFirst;
        key.words[2] = (lightmap << 32) | batchKey;
        key.words[3] = (shaderKey << 32) | materialKey;
    }
    return key;
}

// Two blocks are equal when they would set the same lights. The SH values are not compared,
// because Draw passes them to SHUploader for every entry and that does its own comparison.
bool SameLightBlocks(const ObjectLightBlock& a, const ObjectLightBlock& b)
{
    // The counts must match before the light arrays are compared, since std::equal reads as many
    // elements from b as a has.
    if (a.mainLight != b.mainLight || a.pixelLightCount != b.pixelLightCount ||
        a.vertexLightCount != b.vertexLightCount)
        return false;
    if (std::fabs(a.lastPixelLightFade - b.lastPixelLightFade) > kLightFadeTolerance ||
        std::fabs(a.lastVertexLightFade - b.lastVertexLightFade) > kLightFadeTolerance)
        return false;
    const int references = a.pixelLightCount + a.vertexLightCount;
    // Vertex lights follow the pixel lights in one array, so a single range covers both. The
    // pointers are compared in order: the same lights in another order count as different.
    return std::equal(a.GetLights(), a.GetLights() + references, b.GetLights());
}

bool SameState(const LoopStateKey& a, const LoopStateKey& b, const ObjectLightBuffer& buffer)
{
    // Every object has its own block offset, so the blocks are compared by content rather than by
    // offset. SameDrawState must come first: it rejects a key that is not valid before that key's
    // offset is used to read the buffer.
    return SameDrawState(a, b) &&
           SameLightBlocks(GetObjectLightBlock(buffer, a.lightsOffset), GetObjectLightBlock(buffer, b.lightsOffset));
}

MinMaxAABB ToMinMax(const AABB& box) { return {box.center - box.extents, box.center + box.extents}; }

bool LightHasShadows(const VisibleLight& light) { return light.shadowType != kLightShadowsNone; }

// Gives the sub-shader a replacement render has stored, or -1 when the path still has to be
// chosen. The mirrored bit is removed first, as it would hide the marker value from the
// comparison.
int ResolvedSubShader(const RenderObjectData& data)
{
    const int stored = data.subShaderIndex & ~kMirroredSubShaderBit;
    return stored == kNoReplacementSubShader ? -1 : stored;
}

// Uploads SH only when the values differ from the last upload.
class SHUploader
{
public:
    SHUploader(BatchRenderer& batch, ShaderPassContext& context) : m_Batch(batch), m_Context(context) {}
    void Apply(const SphericalHarmonicsL2& sh)
    {
        // The comparison is bitwise, so 0 and -0 count as different; that costs an extra upload
        // and nothing else.
        if (m_Uploaded && std::memcmp(m_Last, sh.coefficients, sizeof(m_Last)) == 0)
            return;
        std::memcpy(m_Last, sh.coefficients, sizeof(m_Last));
        m_Uploaded = true;
        SetSHConstants(&m_Batch, m_Context, m_Last);
    }

private:
    BatchRenderer& m_Batch;
    ShaderPassContext& m_Context;
    float m_Last[kSHCoefficientCount] = {};
    // Needed beside m_Last, whose initial zeros are also a valid set of coefficients: without the
    // flag a first upload of all zeros would be skipped.
    bool m_Uploaded = false;
};

// Uploads the renderer's reflection probes only when they differ from the
// last upload.
class ReflectionProbeUploader
{
public:
    ReflectionProbeUploader(BatchRenderer& batch, ShaderPassContext& context) : m_Batch(batch), m_Context(context)
    {
        // The defaults are read once per loop run and serve every renderer's lookup. Without
        // reflection probes m_Defaults keeps its initial value.
        if (const ReflectionProbes* probes = GetReflectionProbesPtr())
            m_Defaults = probes->GetDefaultBlendData();
    }
    // The blend data is worked out on each call, since it depends on the renderer and its bounds;
    // only the upload is saved when the result equals the last one.
    void Apply(const BaseRenderer& renderer, const AABB& bounds)
    {
        ReflectionProbeBlendData data;
        GetRendererReflectionProbes(renderer, bounds, m_Defaults, data);
        if (m_Uploaded && data == m_Last)
            return;
        m_Last = data;
        m_Uploaded = true;
        ReflectionProbesSetter(&m_Batch, m_Context, data);
    }

private:
    BatchRenderer& m_Batch;
    ShaderPassContext& m_Context;
    ReflectionProbeBlendData m_Defaults;
    ReflectionProbeBlendData m_Last;
    bool m_Uploaded = false;
};

// Starts from zero and adds the ambient colour, so without render settings the result is black
// rather than undefined.
SphericalHarmonicsL2 SceneAmbientSH()
{
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    if (const RenderSettings* settings = GetRenderSettings())
    {
        const ColorRGBAf ambient = settings->GetAmbientLight();
        sh.AddAmbient(ambient.r, ambient.g, ambient.b);
    }
    return sh;
}

// Without quality settings or a current level no pixel lights are asked for.
int QualityPixelLightCount()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->pixelLightCount : 0;
}

// Without a quality level the distance is 0, and AddShadowReceiverBounds then drops each new local
// light whose whole range lies in front of the camera.
float QualityShadowDistance()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr ? level->shadowDistance : 0.0f;
}

// The state of one forward loop run.
class ForwardRenderLoop
{
public:
    // The references are kept, not copied, so all four objects must outlive the run. Prepare also
    // writes the chosen sub-shaders back into the queue.
    ForwardRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, ShaderPassContext& context,
                      const VisibleLightSet& lights)
        : m_Loop(loop), m_Queue(queue), m_Context(context), m_Lights(lights)
    {}

    void Prepare(bool opaque);
    void Sort(bool opaque)
    {
        SortPassEntries(m_Entries, m_Queue,
                        opaque ? PassSortOrder::kForwardOpaque : PassSortOrder::kForwardTransparent);
    }
    void Draw(bool opaque, bool fromDeferred, bool mainOpaquePass);

    const std::vector<RenderPassEntry>& GetEntries() const { return m_Entries; }

private:
    void GatherShadowReceivers(const RenderObjectData& data, const ObjectLightBlock& block,
                               const Shadrix::SubShader& subShader);
    void RenderLightShadowMaps(ShadowedLight& shadowed);
    const ShadowedLight* FindShadowedLight(const VisibleLight* light) const;
    void SetupReceiver(const ShadowedLight& shadowed, bool softAllowed);

    RenderLoop& m_Loop;
    RenderObjectQueue& m_Queue;
    ShaderPassContext& m_Context;
    const VisibleLightSet& m_Lights;
    // Used twice: as an input to the light selection, and as the SH of passes other than the
    // forward base pass, which takes the SH of the object's block.
    SphericalHarmonicsL2 m_AmbientSH{};
    // The blocks of all objects, appended as objects are prepared. The
    // buffer reallocates as it grows, so objects keep byte offsets into
    // it; a pointer kept across a growth would read freed memory.
    ObjectLightBuffer m_LightBlocks;
    // One offset per queue object, including objects that end up without entries, so that an
    // entry's object index can be used here directly.
    TempVector<size_t> m_LightBlockOffsets;
    std::vector<RenderPassEntry> m_Entries;
    // The first shadow-casting main light met in Prepare. Other main lights with shadows, and
    // additional pixel lights, go to the list below.
    ShadowedLight m_MainShadowed;
    ShadowedLightList m_AdditionalShadowed;
    // Filled at the start of Draw. The shadow map rendering and SetupReceiver both read it, so
    // neither may run before that.
    ShadowDistances m_ShadowDistances;
    // The channel binding of the last pass set.
    const VertexChannelMap* m_LastChannels = nullptr;
};

// Selects lights for every object in the queue and appends an entry for each of its usable passes.
// Shadow receivers are gathered along the way, because Draw needs their complete bounds before it
// renders a shadow map.
void ForwardRenderLoop::Prepare(bool opaque)
{
    CullResults* results = m_Loop.GetCullResults();
    const Camera& camera = m_Loop.GetCamera();
    // When this is false no light is recorded as shadowed, so Draw renders no shadow maps and
    // anyShadowed stays false. That holds for each transparent run.
    const bool gatherReceivers = opaque && camera.CanUseScreenSpaceShadows();
    const bool rgbm = AreLightmapsRGBMEncoded();
    const uint32_t qualityOptions = GetQualityRequiredOptions();
    m_AmbientSH = SceneAmbientSH();
    ForwardLightSettings settings;
    settings.pixelLightCount = QualityPixelLightCount();
    settings.ambientSH = m_AmbientSH;
    if (const LightmapSettings* lightmaps = GetLightmapSettings())
    {
        settings.hasLightProbeTetrahedra = lightmaps->HasLightProbeTetrahedra();
        settings.hasLightProbes = lightmaps->HasLightProbes();
    }
    settings.probeLighting = [](const VisibleNode& node, SphericalHarmonicsL2& out) {
        return GetRendererLightProbeSH(*node.renderer, node.transformInfo.worldAABB, out);
    };

    // The size per object is an estimate. An object with more lights still fits, at the price of a
    // reallocation.
    m_LightBlocks.reserve(m_Queue.size() * kLightBlockBytesPerObject);
    m_LightBlockOffsets.reserve(m_Queue.size());
    m_Entries.reserve(m_Queue.size());

    for (size_t objectIndex = 0; objectIndex < m_Queue.size(); ++objectIndex)
    {
        RenderObjectData& data = m_Queue[objectIndex];
        const bool lightmapped = IsEntryLightmapped(data);
        const Shadrix::RuntimeShader* runtime = data.shader->GetRuntimeShader();
        int subShader = ResolvedSubShader(data);
        bool vertexLitFallback = false;
        // A replacement sub-shader is used as it is. Otherwise the forward path is tried first,
        // then the vertex-lit path that matches the object's lightmapping.
        if (subShader < 0 && runtime != nullptr)
        {
            subShader = runtime->pathSubShader[kShaderPathForward];
            if (subShader < 0)
            {
                subShader =
                    runtime->pathSubShader[lightmapped ? kShaderPathVertexLitLightmapped : kShaderPathVertexLit];
                vertexLitFallback = subShader >= 0;
            }
            // The choice is stored because Draw and the state key read the sub-shader from the
            // object again. The mirrored bit is carried over, and the 0x7FFF mask keeps the index
            // out of the top bit.
            if (subShader >= 0)
                data.subShaderIndex = static_cast<uint16_t>((data.subShaderIndex & kMirroredSubShaderBit) |
                                                            (static_cast<uint16_t>(subShader) & 0x7FFFu));
        }
        const Shadrix::SubShader* chosen =
            subShader >= 0 && runtime != nullptr ? runtime->subShaders[static_cast<size_t>(subShader)] : nullptr;

        // The settings object is shared by all objects, so the flags have to start from zero or
        // they would carry over from the previous one.
        settings.flags = 0;
        if (lightmapped)
            settings.flags |= kForwardLightLightmapped;
        if (vertexLitFallback)
            settings.flags |= kForwardLightVertexLit;
        // Without an additive pass the sub-shader has no pass to draw additional pixel lights
        // with, and the light selection is told so.
        if (chosen != nullptr && !vertexLitFallback && !chosen->hasForwardAddPass)
            settings.flags |= kForwardLightNoAdditive;

        const NodeLights nodeLights = FindNodeLights(results, *data.node);
        // Appends a block to m_LightBlocks, which may move the buffer, so references to earlier
        // blocks are void after this call.
        const size_t offset = SelectObjectLights(m_LightBlocks, nodeLights.entries, nodeLights.count, m_Lights,
                                                 *data.node, nodeLights.litByOffScreenLights, settings);
        // Must be stored before the loop can continue without a sub-shader; a skipped offset would
        // shift the blocks of all later objects.
        m_LightBlockOffsets.push_back(offset);
        if (chosen == nullptr)
            continue;
        // Stays valid for the rest of this iteration, as nothing is appended until the next
        // object.
        const ObjectLightBlock& block = GetObjectLightBlock(m_LightBlocks, offset);
        if (gatherReceivers)
            GatherShadowReceivers(data, block, *chosen);

        PassUsability usability;
        usability.vertexLitFallback = vertexLitFallback;
        usability.lightmapped = lightmapped;
        usability.rgbmLightmaps = rgbm;
        // Without additional pixel lights an additive pass would run its light loop zero times, so
        // it gets no entry.
        usability.hasAdditionalLights = block.pixelLightCount > 0;
        // Rewrites usability.optionsEnabled on each call, so the record holds the answer for the
        // pass tested last. A pass is enabled when no option it requires is missing from the
        // quality options; a pass requiring none is enabled under any settings.
        const auto usable = [&](int pass) {
            const Shadrix::Pass& shaderPass = *chosen->passes[static_cast<size_t>(pass)];
            const uint32_t required = shaderPass.softVegetation ? kQualityOptionSoftVegetation : 0u;
            usability.optionsEnabled = (required & ~qualityOptions) == 0;
            return IsForwardPassUsable(shaderPass.lightMode, usability);
        };
        // Counting stops at two, because only the question whether there is more than one matters.
        // It has to finish before the entries are made, as the first entry already carries the
        // multi-pass bit.
        int usableCount = 0;
        for (int pass = 0; pass < chosen->passCount && usableCount < 2; ++pass)
            usableCount += usable(pass) ? 1 : 0;
        bool first = true;
        for (int pass = 0; pass < chosen->passCount; ++pass)
        {
            if (!usable(pass))
                continue;
            // Index, light mode and flags share one word. With usable passes 0 and 2, pass 0 gets
            // the first-pass and multi-pass bits and pass 2 the multi-pass bit alone; a single
            // usable pass gets just the first-pass bit.
            uint32_t word = MakePassWord(pass, chosen->passes[static_cast<size_t>(pass)]->lightMode);
            if (first)
                word |= kForwardFirstPassBit;
            if (usableCount > 1)
                word |= kForwardMultiPassBit;
            first = false;
            m_Entries.push_back({static_cast<int32_t>(objectIndex), word});
        }
    }
}

// Adds the object's world box to the record of each light that may cast shadows on it. The main
// light needs no support from the sub-shader here, while additional lights count only if its
// additive passes take shadows. Objects out of shadow range, or whose renderer does not receive
// shadows, add nothing.
void ForwardRenderLoop::GatherShadowReceivers(const RenderObjectData& data, const ObjectLightBlock& block,
                                              const Shadrix::SubShader& subShader)
{
    const BaseRenderer& renderer = *data.node->renderer;
    const AABB& bounds = data.node->transformInfo.worldAABB;
    const CullResults* results = m_Loop.GetCullResults();
    if (!renderer.GetReceiveShadows() || results == nullptr || !IsInShadowRange(results->shadowCullInfo, bounds))
        return;
    const MinMaxAABB box = ToMinMax(bounds);
    const Matrix4x4f& view = m_Loop.GetViewMatrix();
    const float shadowDistance = QualityShadowDistance();
    if (block.mainLight != nullptr && LightHasShadows(*block.mainLight))
    {
        // The first main light found takes the main record and keeps it for the run. An object
        // with a different main light adds its box to the list of additional lights instead.
        if (m_MainShadowed.light == nullptr || m_MainShadowed.light == block.mainLight)
        {
            m_MainShadowed.light = block.mainLight;
            m_MainShadowed.AddReceiver(box);
        }
        else
            AddShadowReceiverBounds(box, *block.mainLight, view, m_AdditionalShadowed, shadowDistance);
    }
    if (!subShader.forwardAddShadows)
        return;
    for (int i = 0; i < block.pixelLightCount; ++i)
    {
        const VisibleLight& light = *block.GetLights()[i];
        if (LightHasShadows(light) && (light.flags & kVisibleLightShadowsVisible) != 0 &&
            &light != m_MainShadowed.light)
            AddShadowReceiverBounds(box, light, view, m_AdditionalShadowed, shadowDistance);
    }
}

// Finds the light's shadow map in the camera's cache or renders it. For a directional light on a
// device with screen-space shadows the map is then replaced by a mask collected from it. A null
// texture afterwards makes Draw leave the light without shadows.
void ForwardRenderLoop::RenderLightShadowMaps(ShadowedLight& shadowed)
{
    Camera& camera = m_Loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    const VisibleLight& visible = *shadowed.light;
    const Light& light = *visible.light;
    const bool softAllowed = AreSoftShadowsAllowed();
    SetShadowKeywords(m_Context.keywords, visible.type, visible.shadowType, false, softAllowed);
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    Camera::ShadowMapCache& cache = camera.GetShadowMapCache();
    const auto cached = cache.find(light.GetInstanceID());
    const bool wasCached = cached != cache.end();
    // Filled only when the map is rendered here, so the cascade values below are set only for a
    // light that was not cached.
    Matrix4x4f worldToShadow[kMaxShadowCascades];
    // The shadow rendering sets the light's cascades in a copy of the camera's record.
    ShadowCullInfo info;
    bool obtained = false;
    CullResults* results = m_Loop.GetCullResults();
    if (wasCached)
    {
        shadowed.shadowTexture = cached->second.texture;
        shadowed.shadowMatrix = cached->second.shadowMatrix;
    }
    else if (results != nullptr)
    {
        // The record keeps the minimum corner in elements 0 to 2 and the maximum corner in 3 to 5.
        MinMaxAABB receivers{
            Vector3f(shadowed.receiverBounds[0], shadowed.receiverBounds[1], shadowed.receiverBounds[2]),
            Vector3f(shadowed.receiverBounds[3], shadowed.receiverBounds[4], shadowed.receiverBounds[5])};
        const Vector3f margin(0.01f, 0.01f, 0.01f);
        // The margin keeps a flat box from having no volume: a ground plane with both heights at 0
        // becomes a box from -0.01 to 0.01.
        receivers.min = receivers.min - margin;
        receivers.max = receivers.max + margin;
        info = results->shadowCullInfo;
        shadowed.shadowTexture = RenderShadowMap(info, *results, visible, receivers, m_Context, worldToShadow);
        shadowed.shadowMatrix = worldToShadow[0];
        obtained = shadowed.shadowTexture != nullptr;
    }
    // The texture test comes last and guards the dereference below when no shadow map was
    // obtained.
    const bool screenSpace =
        GetDeviceCaps().hasScreenSpaceShadows && visible.type == kLightDirectional && shadowed.shadowTexture != nullptr;
    if (!screenSpace)
        SetShadowsOff(m_Context.keywords);
    else if (!wasCached || camera.UsesStereoRendering())
    {
        camera.SetupRender(m_Context, 0);
        // Must run while shadowTexture is still the shadow map, since the collecting pass samples
        // that map and needs its size and matrix. After CollectShadows the field holds the mask.
        SetupShadowReceiverParams(m_ShadowDistances, camera, visible, *shadowed.shadowTexture, shadowed.shadowMatrix,
                                  m_Context);
        if (!wasCached)
            SetCascadeShaderValues(worldToShadow, info, m_Context);
        light.SetShaderColorAndCookie(m_Context, 1.0f);
        RenderTexture* mask = CollectShadows(camera, light, shadowed.shadowTexture, visible.shadowType, m_Context);
        shadowed.shadowTexture = mask;
        shadowed.releaseTexture = camera.UsesStereoRendering();
        // A mask marked for release goes back to the pool at the end of Draw, so it must not enter
        // the cache, where a later run would find a texture already given back.
        obtained = obtained && mask != nullptr && !shadowed.releaseTexture;
    }
    if (obtained)
    {
        // What is stored is the final texture, so for a directional light with screen-space
        // shadows a later run finds the finished mask and does not collect again unless the camera
        // renders in stereo.
        CameraShadowMap& entry = cache[light.GetInstanceID()];
        entry.texture = shadowed.shadowTexture;
        entry.shadowMatrix = shadowed.shadowMatrix;
    }
}

// Lights are matched by address, so the pointer must come from the same visible light set the
// records were made from. The caller must still check the texture, as a light can have a record
// without having got a map.
const ShadowedLight* ForwardRenderLoop::FindShadowedLight(const VisibleLight* light) const
{
    if (light == nullptr)
        return nullptr;
    if (m_MainShadowed.light == light)
        return &m_MainShadowed;
    for (const ShadowedLight& shadowed : m_AdditionalShadowed)
        if (shadowed.light == light)
            return &shadowed;
    return nullptr;
}

// Points the shader parameters and keywords at one light's shadows for the next pass set. The
// record's texture is dereferenced, so callers test it for null first.
void ForwardRenderLoop::SetupReceiver(const ShadowedLight& shadowed, bool softAllowed)
{
    SetupShadowReceiverParams(m_ShadowDistances, m_Loop.GetCamera(), *shadowed.light, *shadowed.shadowTexture,
                              shadowed.shadowMatrix, m_Context);
    // A directional light's shadows were collected into the screen-space mask.
    const bool screenSpace = GetDeviceCaps().hasScreenSpaceShadows && shadowed.light->type == kLightDirectional;
    SetShadowKeywords(m_Context.keywords, shadowed.light->type, shadowed.light->shadowType, screenSpace, softAllowed);
}

// Renders the shadow maps, returns to the camera's target and then draws the entries in sorted
// order, with the camera renderables merged in by queue. Prepare and Sort must have run.
void ForwardRenderLoop::Draw(bool opaque, bool fromDeferred, bool mainOpaquePass)
{
    Camera& camera = m_Loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    SetShadowsOff(m_Context.keywords);
    // Local lights narrow the scissor during additive passes, so the caller's setting is
    // remembered and put back after each such light and once more at the end.
    const bool scissorWasOn = device.IsScissorEnabled();
    const RectInt scissorBefore = device.GetScissorRect();
    const bool softAllowed = AreSoftShadowsAllowed();

    // Has to come before the shadow maps, because collecting a mask already uses these distances.
    ShadowFadeValues fade = GetShadowFadeValues(camera);
    m_ShadowDistances.shadowDistance = fade.shadowDistance;
    m_ShadowDistances.fadeDistance = fade.fadeDistance;
    static BuiltinVectorName s_FadeCenterAndType("moxel_ShadowFadeCenterAndType");
    s_FadeCenterAndType.Set(nullptr, fade.centerAndType);

    const bool anyShadowed = m_MainShadowed.light != nullptr || !m_AdditionalShadowed.empty();
    // Shadow maps and masks are drawn into their own targets.
    RenderTexture* const target = RenderTexture::GetActive();
    // The cube face is saved along with the target, or a render into one face of a cube map would
    // resume on the wrong face.
    const int targetFace = device.GetActiveCubeFace();
    if (m_MainShadowed.light != nullptr)
        RenderLightShadowMaps(m_MainShadowed);
    for (ShadowedLight& shadowed : m_AdditionalShadowed)
        RenderLightShadowMaps(shadowed);
    // Without shadowed lights the target was not changed, so the switch back and the second camera
    // setup can be left out.
    if (anyShadowed)
    {
        RenderTexture::SetActive(target, 0, targetFace, 0);
        camera.SetupRender(m_Context, 0);
        SetShadowsOff(m_Context.keywords);
    }

    // RenderLightShadowMaps sets the camera's own view matrix, which can differ from the loop's,
    // so this must follow it.
    device.SetViewMatrix(m_Loop.GetViewMatrix());
    if (const RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    if (const LightmapSettings* settings = GetLightmapSettings())
        SetLightmapDecodeValues(*settings, &m_Context);
    // Clears only now, with the camera's target active again; before the shadow maps were done
    // another target could be bound.
    if (mainOpaquePass)
        camera.ClearNoSkybox(false);
    camera.ExecuteCommandBuffers(opaque ? BeforeForwardOpaque : BeforeForwardAlpha, m_Context);

    const CullResults* results = m_Loop.GetCullResults();
    // Replacement renders draw the scene's renderers only.
    CameraRenderableWalk renderables(m_Loop.GetQueueFirst(), results, m_Loop.HasReplacementShader());
    BatchRenderer batch(&ResolvePropertyBlockTexture);
    LightmapScaleOffsetSetter lightmaps(&batch);
    SHUploader sh(batch, m_Context);
    ReflectionProbeUploader reflections(batch, m_Context);
    const RectInt viewport = device.GetViewport();
    // Key of the last state set. An entry is compared with it, and SameDrawState treats a key not
    // marked valid as different from every other.
    LoopStateKey previous;
    Matrix4x4f identity;
    identity.SetIdentity();

    for (const RenderPassEntry& entry : m_Entries)
    {
        RenderObjectData& data = m_Queue[static_cast<size_t>(entry.objectIndex)];
        BaseRenderer& renderer = *data.node->renderer;
        if (renderables.NeedsAdvance(data.queue))
        {
            // Pending geometry belongs to an earlier place in the order and must reach the device
            // before the renderables of this queue do.
            batch.Flush();
            renderables.AdvanceTo(data.queue, m_Context);
        }
        const int passIndex = PassWordIndex(entry.passWord);
        const int passType = PassWordType(entry.passWord);
        // The index needs no check for the marker value: Prepare made entries only for objects
        // with a chosen sub-shader and stored that choice.
        const int subShader = data.subShaderIndex & ~kMirroredSubShaderBit;
        const size_t blockOffset = m_LightBlockOffsets[static_cast<size_t>(entry.objectIndex)];
        // The buffer no longer grows once Prepare is done, so the reference stays valid.
        const ObjectLightBlock& block = GetObjectLightBlock(m_LightBlocks, blockOffset);
        const float lodFade = data.node->lodFade;

        const LoopStateKey key = MakeLoopStateKey(data, passIndex, blockOffset);
        // An additive pass sets new light state for each light, so it can never continue the
        // previous entry's batch, however alike the keys are.
        const bool stateChanged = passType == Shadrix::kLightModeForwardAdd || !SameState(key, previous, m_LightBlocks);
        if (!stateChanged)
        {
            const bool multiPass = (entry.passWord & kForwardMultiPassBit) != 0;
            // Equal state alone does not allow merging. An object outside a static batch is kept
            // apart if it has several passes or the run follows a deferred one, and so is any
            // object whose shader disables batching at this fade.
            if ((data.staticBatchKey == 0 && (multiPass || fromDeferred)) || data.shader->IsBatchingDisabled(lodFade))
                batch.Flush();
        }
        else
        {
            // Must come before any state changes, because the batch still holds objects meant to
            // be drawn with the old state.
            batch.Flush();
            previous = key;
            SetLODFade(device, m_Context, lodFade);
            batch.SetDynamicBatchingAllowed(!data.shader->IsBatchingDisabled(lodFade));
        }

        // Scale and offset, SH and probes are applied even when the state is unchanged: they can
        // differ between objects with equal keys. The SH and probe uploaders skip values equal to
        // the last ones.
        lightmaps.Apply(renderer, data.staticBatchKey != 0);
        sh.Apply(passType == Shadrix::kLightModeForwardBase ? block.sh : m_AmbientSH);
        reflections.Apply(renderer, data.node->transformInfo.worldAABB);

        // The null test of results has to stand before the range test, which dereferences it.
        const bool receivesShadows = renderer.GetReceiveShadows() && anyShadowed && results != nullptr &&
                                     IsInShadowRange(results->shadowCullInfo, data.node->transformInfo.worldAABB);
        const TransformInfo& transform = data.node->transformInfo;
        if (passType == Shadrix::kLightModeForwardAdd)
        {
            for (int i = 0; i < block.pixelLightCount; ++i)
            {
                const VisibleLight& light = *block.GetLights()[i];
                // Only the last pixel light carries a fade. With three lights, the first two are
                // drawn at 1 and the third at lastPixelLightFade.
                const float lightFade = i == block.pixelLightCount - 1 ? block.lastPixelLightFade : 1.0f;
                SetupForwardAddLight(*light.light, lightFade, m_Context);
                // A directional light reaches the whole screen, so only other lights are limited
                // to their rectangle.
                const bool local = light.type != kLightDirectional;
                if (local)
                    SetLightScissorRect(
                        Rectf{light.screenRect[0], light.screenRect[1], light.screenRect[2], light.screenRect[3]},
                        viewport, 0, device);
                if (receivesShadows && LightHasShadows(light))
                    if (const ShadowedLight* shadowed = FindShadowedLight(&light);
                        shadowed != nullptr && shadowed->shadowTexture != nullptr)
                        SetupReceiver(*shadowed, softAllowed);
                // Comes after the light and shadow setup, since the pass is set from the context
                // those steps changed. A null result means the pass could not be set, and the draw
                // is skipped. The object is drawn singly because the next light changes the state
                // again.
                if (const VertexChannelMap* channels =
                        data.material->SetPassWithShader(passIndex, data.shader, m_Context, subShader))
                    batch.RenderSingle(&renderer, transform, data.subsetIndex, *channels);
                // Undone for each light, or a following light without shadows would be drawn with
                // this one's keywords and scissor.
                SetShadowsOff(m_Context.keywords);
                if (local)
                    RestoreScissor(scissorWasOn, scissorBefore, device);
            }
            // m_LastChannels is left as it was. The key now in previous holds the additive pass's
            // index, so a following entry of another pass sets its own state and channels and does
            // not use the old ones.
            continue;
        }

        if (stateChanged)
        {
            switch (passType)
            {
            case Shadrix::kLightModeVertex:
            case Shadrix::kLightModeVertexLM:
            case Shadrix::kLightModeVertexLMRGBM:
                device.SetWorldMatrix(identity);
                SetEntryLightmaps(data, m_Context);
                // The vertex lights start after the pixel lights in the block's array: with 2
                // pixel lights the first vertex light is element 2.
                SetupVertexLights(block.vertexLightCount, block.GetLights() + block.pixelLightCount);
                break;
            case Shadrix::kLightModeForwardBase:
                device.SetWorldMatrix(identity);
                SetupForwardBaseLights(block, m_Context);
                SetEntryLightmaps(data, m_Context);
                // Keywords and shadow parameters have to be in place before SetPassWithShader
                // below.
                if (receivesShadows && block.mainLight != nullptr)
                    if (const ShadowedLight* shadowed = FindShadowedLight(block.mainLight);
                        shadowed != nullptr && shadowed->shadowTexture != nullptr && LightHasShadows(*block.mainLight))
                        SetupReceiver(*shadowed, softAllowed);
                break;
            default:
                device.DisableLights(0);
                SetEntryLightmaps(data, m_Context);
                break;
            }
            // A null result is kept too, so all following entries with the same state are skipped
            // along with this one.
            m_LastChannels = data.material->SetPassWithShader(passIndex, data.shader, m_Context, subShader);
        }
        if (m_LastChannels != nullptr)
            batch.Add(&renderer, transform, data.subsetIndex, *m_LastChannels);
        // Keeps the base pass's shadow keywords from reaching the next pass that is set; the
        // default case above, for one, does not reset them.
        if (passType == Shadrix::kLightModeForwardBase)
            SetShadowsOff(m_Context.keywords);
    }

    // The last batch has to be drawn before the scissor and the keywords are reset and before the
    // remaining camera renderables, which belong to later queues.
    batch.Flush();
    SetShadowsOff(m_Context.keywords);
    RestoreScissor(scissorWasOn, scissorBefore, device);
    renderables.Finish(m_Loop.GetQueueEnd(), m_Context);
    // Set again because the camera renderables have run since, and the command buffers after the
    // loop are to start from the loop's view.
    device.SetViewMatrix(m_Loop.GetViewMatrix());
    camera.ExecuteCommandBuffers(opaque ? AfterForwardOpaque : AfterForwardAlpha, m_Context);

    if (camera.UsesStereoRendering())
    {
        RenderBufferManager* pool = GetRenderBufferManager();
        // Only masks marked for release go back to the pool, but every texture pointer is cleared,
        // so that no record refers to a released texture.
        const auto release = [pool](ShadowedLight& shadowed) {
            if (shadowed.releaseTexture && shadowed.shadowTexture != nullptr && pool != nullptr)
                pool->ReleaseTempBuffer(shadowed.shadowTexture);
            shadowed.shadowTexture = nullptr;
        };
        release(m_MainShadowed);
        for (ShadowedLight& shadowed : m_AdditionalShadowed)
            release(shadowed);
    }
}
}  // namespace

// Finds a node's lights from its position in the visible renderer array, which it works out from
// the node's address. A node that lies outside that array, or has no offsets, gets the default
// result, as does a call without cull results.
NodeLights FindNodeLights(CullResults* results, const VisibleNode& node)
{
    NodeLights found;
    if (results == nullptr)
        return found;
    // The light lists are filled by jobs, so they must not be read before the fence is done.
    SyncJobFence(results->perObjectLightsFence);
    const PerObjectLights& lists = results->perObjectLights;
    const auto first = reinterpret_cast<uintptr_t>(results->visibleRenderers.data());
    const auto at = reinterpret_cast<uintptr_t>(&node);
    // Addresses are compared as integers, because the node may belong to another array. The lower
    // bound goes first: below it the unsigned subtraction would wrap to a huge value.
    if (at < first || (at - first) / sizeof(VisibleNode) >= results->visibleRenderers.size())
        return found;
    const size_t index = (at - first) / sizeof(VisibleNode);
    // A node needs its own offset and the one after it. With offsets 0, 2, 2, 5 node 0 has two
    // lights, node 1 none and node 2 the three from entry 2 on.
    if (index + 1 >= lists.offsets.size())
        return found;
    found.entries = lists.entries.data() + lists.offsets[index];
    found.count = lists.offsets[index + 1] - lists.offsets[index];
    // The array may be shorter than the node list; a node beyond its end counts as not lit by
    // off-screen lights.
    found.litByOffScreenLights = index < lists.litByOffScreenLights.size() && lists.litByOffScreenLights[index] != 0;
    return found;
}

// Collects what decides whether two entries can share pass state. A new piece of state that is set
// only on a change must be added here and in SameDrawState, or objects would be drawn with their
// predecessor's value.
LoopStateKey MakeLoopStateKey(const RenderObjectData& data, int passIndex, size_t lightsOffset)
{
    LoopStateKey key;
    key.material = data.material;
    key.shader = data.shader;
    key.propertiesHash = RendererPropertiesHash(*data.node->renderer);
    // The mirrored bit stays in, so mirrored and unmirrored objects never share a state.
    key.subShader = data.subShaderIndex;
    key.lodFade = data.node->lodFade;
    key.lightmapIndices = data.lightmapIndices;
    key.passIndex = passIndex;
    key.lightsOffset = lightsOffset;
    key.valid = true;
    return key;
}

// A key that is not valid equals nothing, not even itself. The light offset is left out; SameState
// compares the lights by content.
bool SameDrawState(const LoopStateKey& a, const LoopStateKey& b)
{
    return a.valid && b.valid && a.material == b.material && a.shader == b.shader &&
           a.propertiesHash == b.propertiesHash && a.subShader == b.subShader &&
           !ObjectStateKey::LODFadesDiffer(a.lodFade, b.lodFade) && a.lightmapIndices == b.lightmapIndices &&
           a.passIndex == b.passIndex;
}

bool IsEntryLightmapped(const RenderObjectData& data)
{
    // Index values from kFirstNonLightmapIndex up are markers rather than lightmaps. The second
    // index in the upper bits has no say.
    return (data.lightmapIndices & kStaticLightmapIndexMask) < kFirstNonLightmapIndex;
}

void SetEntryLightmaps(const RenderObjectData& data, ShaderPassContext& context)
{
    // The static index comes from the masked low bits and the second index from the upper 16 bits:
    // 0x00030001 has 3 as its second index.
    SetupLightmapKeywordsAndTextures(GetLightmapSettings(), context,
                                     static_cast<uint16_t>(data.lightmapIndices & kStaticLightmapIndexMask),
                                     static_cast<uint16_t>(data.lightmapIndices >> 16));
}

// Renderers without a property block share the empty hash, so they can batch with each other.
// Blocks are told apart by hash alone, never by content.
uint32_t RendererPropertiesHash(const BaseRenderer& renderer)
{
    const ShaderPropertyBlock* block = renderer.GetCustomProperties();
    return block != nullptr ? block->GetHash() : ShaderPropertyBlock::kEmptyHash;
}

// Grows the bounds to the union with the box: a stored x range of 0 to 2 and a box from -1 to 1
// give -1 to 2. The corners are read through a pointer to x, which relies on x, y and z lying one
// after another.
void ShadowedLight::AddReceiver(const MinMaxAABB& box)
{
    const float* low = &box.min.x;
    const float* high = &box.max.x;
    for (int axis = 0; axis < 3; ++axis)
    {
        receiverBounds[axis] = std::min(receiverBounds[axis], low[axis]);
        receiverBounds[axis + 3] = std::max(receiverBounds[axis + 3], high[axis]);
    }
}

// With the vertex-lit fallback the vertex-lit rules apply in full, so forward passes are then
// refused. Otherwise an additive pass needs at least one additional light.
bool IsForwardPassUsable(int passType, const PassUsability& usability)
{
    if (!usability.optionsEnabled)
        return false;
    if (usability.vertexLitFallback)
        return IsVertexLitPassUsable(passType, usability);
    return passType == Shadrix::kLightModeAlways || passType == Shadrix::kLightModeForwardBase ||
           (passType == Shadrix::kLightModeForwardAdd && usability.hasAdditionalLights);
}

bool IsVertexLitPassUsable(int passType, const PassUsability& usability)
{
    if (!usability.optionsEnabled)
        return false;
    // For an enabled pass the three vertex modes exclude each other: a lightmapped object uses one
    // of the two lightmap modes depending on the encoding, any other object uses the plain one.
    // This keeps an object from being lit twice by its fallback passes.
    switch (passType)
    {
    case Shadrix::kLightModeAlways:
        return true;
    case Shadrix::kLightModeVertex:
        return !usability.lightmapped;
    case Shadrix::kLightModeVertexLM:
        return usability.lightmapped && !usability.rgbmLightmaps;
    case Shadrix::kLightModeVertexLMRGBM:
        return usability.lightmapped && usability.rgbmLightmaps;
    default:
        return false;
    }
}

bool AreLightmapsRGBMEncoded()
{
    const DeviceCaps& caps = GetDeviceCaps();
    return caps.lightmapCapsLevel >= 3 && caps.hasRGBMLightmaps;
}

// Sorts by the keys' words, then by pass index and object index, so entries with equal words still
// come out in a fixed order.
void SortPassEntries(std::vector<RenderPassEntry>& entries, const RenderObjectQueue& queue, PassSortOrder order)
{
    TempVector<PassSortKey> keys;
    keys.reserve(entries.size());
    for (const RenderPassEntry& entry : entries)
        keys.push_back(MakeSortKey(entry, queue[static_cast<size_t>(entry.objectIndex)], order));
    // A stable radix sort, least significant digit first, over the bytes
    // that differ between keys: most bytes of a frame's keys are equal.
    const auto lane = [&keys](size_t key, int index) -> uint64_t {
        // Lanes run from least to most significant: 0 is the object index, 1 the pass index, and 2
        // to 5 are words[3] down to words[0]. The last lane sorted has the highest priority.
        const PassSortKey& k = keys[key];
        switch (index)
        {
        case 0:
            return static_cast<uint32_t>(k.entry.objectIndex);
        case 1:
            return static_cast<uint64_t>(PassWordIndex(k.entry.passWord));
        default:
            return k.words[5 - index];
        }
    };
    constexpr int kLanes = 6;
    // Indices are moved instead of the keys, which keeps each pass over the data cheap; the keys
    // stay where they were built.
    TempVector<uint32_t> sorted(keys.size());
    TempVector<uint32_t> scratch(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        sorted[i] = static_cast<uint32_t>(i);
    for (int index = 0; index < kLanes && !keys.empty(); ++index)
    {
        uint64_t all = ~uint64_t(0), any = 0;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            all &= lane(i, index);
            any |= lane(i, index);
        }
        // A bit is set where at least two keys differ. Keys 0110 and 0100 give all = 0100 and any
        // = 0110, so only bit 1 varies.
        const uint64_t varying = all ^ any;
        for (int shift = 0; shift < 64; shift += 8)
        {
            // A byte that is equal in every key would leave the order as it is, so its pass can be
            // skipped.
            if (((varying >> shift) & 0xFFu) == 0)
                continue;
            size_t counts[257] = {};
            // Counting one place higher makes the running sum give each bucket's start. Digits 1,
            // 0, 1 give counts[1] = 1 and counts[2] = 2, and after the sum bucket 0 starts at 0
            // and bucket 1 at 1.
            for (uint32_t key : sorted)
                ++counts[((lane(key, index) >> shift) & 0xFFu) + 1];
            for (int bucket = 1; bucket < 257; ++bucket)
                counts[bucket] += counts[bucket - 1];
            // Walks the current order from the front and so keeps equal digits in sequence. The
            // sort depends on this, since later passes must not undo earlier ones.
            for (uint32_t key : sorted)
                scratch[counts[(lane(key, index) >> shift) & 0xFFu]++] = key;
            sorted.swap(scratch);
        }
    }
    // The keys hold copies of the entries, so writing over the vector in place loses nothing.
    for (size_t i = 0; i < sorted.size(); ++i)
        entries[i] = keys[sorted[i]].entry;
}

void DoForwardRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, ShaderPassContext& context, bool opaque,
                         bool fromDeferred, const VisibleLightSet& lights, bool mainOpaquePass)
{
    // All state of the run lives in this object and ends with the call; what later runs can reuse
    // is the camera's shadow map cache.
    ForwardRenderLoop run(loop, queue, context, lights);
    run.Prepare(opaque);
    run.Sort(opaque);
    run.Draw(opaque, fromDeferred, mainOpaquePass);
}

// Extends the light's record, or adds one if the light is new and near enough. The distance test
// is made only for a light without a record; once listed, it takes every further box.
void AddShadowReceiverBounds(const MinMaxAABB& box, const VisibleLight& light, const Matrix4x4f& view,
                             ShadowedLightList& additional, float shadowDistance)
{
    for (ShadowedLight& shadowed : additional)
        if (shadowed.light == &light)
        {
            shadowed.AddReceiver(box);
            return;
        }
    if (light.type != kLightDirectional)
    {
        const Vector3f position(light.position[0], light.position[1], light.position[2]);
        // The view looks along negative z, so the negated z is the depth, and subtracting the
        // range gives the light's nearest point. A light at depth 50 with range 10 starts at 40: a
        // shadow distance of 30 drops it, one of 40 keeps it.
        const float inFront = -view.MultiplyPoint3(position).z - light.range;
        if (shadowDistance < inFront)
            return;
    }
    ShadowedLight& added = additional.emplace_back();
    added.light = &light;
    added.AddReceiver(box);
}

// Uploads what a receiving shader needs to sample the given texture: matrix, texture, light
// position, fade and filter offsets. These are global values, so a second call for another light
// replaces the first one's.
void SetupShadowReceiverParams(const ShadowDistances& distances, const Camera& camera, const VisibleLight& light,
                               RenderTexture& shadowTexture, const Matrix4x4f& shadowMatrix, ShaderPassContext& context)
{
    // Both checks protect divisions below, by the range and by the texture's width and height.
    MOXEL_ASSERT_MSG(light.type != kLightPoint || light.range > 0.0f, "a point light with shadows has a volume");
    MOXEL_ASSERT_MSG(shadowTexture.GetWidth() > 0 && shadowTexture.GetHeight() > 0, "a shadow map has a size");
    static int s_World2Shadow = -1;
    // The index is looked up until it is found and then kept. While it is missing the matrix is
    // not set.
    if (s_World2Shadow < 0)
        FindBuiltinMatrix("moxel_World2Shadow", &s_World2Shadow);
    static BuiltinVectorName s_LightPositionRange("_LightPositionRange");
    static BuiltinVectorName s_LightmapFade("moxel_LightmapFade");
    static BuiltinVectorName s_LightShadowData("_LightShadowData");
    static BuiltinVectorName s_Offsets[4] = {BuiltinVectorName("_ShadowOffsets0"), BuiltinVectorName("_ShadowOffsets1"),
                                             BuiltinVectorName("_ShadowOffsets2"),
                                             BuiltinVectorName("_ShadowOffsets3")};
    static const int s_ShadowMapTexture = GetPropertyNameIndex("_ShadowMapTexture");

    if (s_World2Shadow >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetMatrix(s_World2Shadow, shadowMatrix);
    const CameraServices& services = GetCameraServices();
    if (services.bindTexture != nullptr)
        services.bindTexture(context, s_ShadowMapTexture, shadowTexture.GetInstanceID());
    if (light.type == kLightPoint)
        s_LightPositionRange.Set(nullptr,
                                 Vector4f(light.position[0], light.position[1], light.position[2], 1.0f / light.range));
    const Vector4f fade = ComputeShadowFadeVector(camera, light.light->GetShadows().m_Strength,
                                                  distances.shadowDistance, distances.fadeDistance);
    // The same fade vector goes out under both names.
    s_LightmapFade.Set(nullptr, fade);
    s_LightShadowData.Set(nullptr, fade);
    // Half a texel in texture coordinates, 0.5 / 1024 = 0.00048828125 for a width of 1024. The
    // four offsets are the corners of a one-texel square around the sample point.
    const float w = 0.5f / static_cast<float>(shadowTexture.GetWidth());
    const float h = 0.5f / static_cast<float>(shadowTexture.GetHeight());
    s_Offsets[0].Set(nullptr, Vector4f(-w, -h, 0.0f, 0.0f));
    s_Offsets[1].Set(nullptr, Vector4f(w, -h, 0.0f, 0.0f));
    s_Offsets[2].Set(nullptr, Vector4f(-w, h, 0.0f, 0.0f));
    s_Offsets[3].Set(nullptr, Vector4f(w, h, 0.0f, 0.0f));
}

// Skipping is done by dropping the results, which makes DrawThrough return at once. m_DrawnThrough
// starts one below the first queue, so that queue itself counts as not drawn yet.
CameraRenderableWalk::CameraRenderableWalk(int queueFirst, const CullResults* results, bool skip)
    : m_Results(skip ? nullptr : results), m_QueueFirst(queueFirst), m_Reached(queueFirst),
      m_DrawnThrough(queueFirst - 1)
{}

// Draws the renderables of every queue up to and including this one. Objects of the same queue are
// therefore drawn after them.
void CameraRenderableWalk::AdvanceTo(int queue, ShaderPassContext& context)
{
    DrawThrough(queue, context);
    m_Reached = queue;
}

// The end is exclusive: with an end of 2500 the last queue drawn is 2499.
void CameraRenderableWalk::Finish(int queueEnd, ShaderPassContext& context) { DrawThrough(queueEnd - 1, context); }

void CameraRenderableWalk::DrawThrough(int last, ShaderPassContext& context)
{
    if (m_Results == nullptr)
        return;
    const RenderManager::CameraRenderables& renderables = GetRenderManager().GetCameraRenderables();
    // Starts after the queues already drawn, so no renderable is drawn twice: after a call with
    // 2100, a call with 2450 starts at 2101.
    const int first = std::max(m_QueueFirst, m_DrawnThrough + 1);
    // The container is ordered by queue, so the walk can stop at the first one beyond last.
    // Entries that are not a Renderable are passed over.
    for (auto it = renderables.lower_bound(first); it != renderables.end() && it->first <= last; ++it)
        if (auto* renderable = dynamic_cast<Renderable*>(it->second))
            renderable->Render(*m_Results, context);
    // The maximum keeps the mark from moving back when last is lower than before, which would draw
    // some queues again.
    m_DrawnThrough = std::max(m_DrawnThrough, last);
}
