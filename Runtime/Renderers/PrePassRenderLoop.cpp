/*
 * Draws a camera's opaque queue in two geometry passes around a lighting stage.
 * DoPrePassRenderLoop sorts the queue once, and the later walks rely on that order to keep state
 * changes few. The base walk writes normals and stencil against the camera's depth, copies entries
 * it cannot draw to the leftovers and gathers the bounds of shadow receivers. Those bounds, a
 * depth source and the normals go to the lighting stage, whose buffer the final walk reads while
 * shading the same entries again. Both batched walks follow one rule: pending draws are flushed
 * before any state they depend on changes. The sort, stencil, depth and full-screen helpers
 * outside the anonymous namespace can also be called by other loops.
 */
#include "Runtime/Renderers/PrePassRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderLoopStencilFlag.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/LightingStagePlan.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Renderers/DeferredLightingStage.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/ImmediateClears.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/ObjectStateKey.h"
#include "Runtime/Renderers/RenderDepthPass.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyBlockApplication.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
constexpr int kShaderPathPrePass = 3;
constexpr int kShaderPathDeferred = 4;
constexpr int kBasePassDepthBuffer = 2;
constexpr uint32_t kDeferredDepthPoolFlags = 4;
// Shifting float bits right by 24 keeps the sign and the upper seven exponent bits, so one band
// spans a factor of four: 0.5 up to 2 gives 0x3F, and 2 up to 8 gives 0x40.
constexpr uint32_t kSortBandShift = 24;

uint32_t FloatBits(float value)
{
    // Copying the bytes reads the float's representation without breaking the aliasing rules,
    // which a pointer cast would do.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Null maps to 0, so entries without a material still have a definite place in the sort.
int InstanceID(const Object* object) { return object != nullptr ? object->GetInstanceID() : 0; }

// Converts one channel from sRGB to linear, for example 0.5 to about 0.214. Zero and negative
// input takes the straight segment, so pow never sees a negative base here.
float LinearChannel(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    // The sRGB curve is used below 1 only. From 1 upwards a plain 2.2 power takes over; both give
    // 1 at the joint, and brighter values keep growing, with 2 becoming about 4.59.
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.2f);
}

// The entry's sub-shader for the path, or -1 when its shader has none.
int PathSubShader(RenderObjectData& data, int path)
{
    // The mirrored flag shares the integer with the index, so it has to come off before the
    // comparison with the sentinel and before the value is used as an index.
    const int stored = data.subShaderIndex & ~kMirroredSubShaderBit;
    if (stored != kNoReplacementSubShader)
        return stored;
    // No sub-shader was stored with the entry, so the shader's own table for the path decides.
    // That table can hold a negative index too, which FindSubShader turns into null.
    const Shadrix::RuntimeShader* runtime = data.shader != nullptr ? data.shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->pathSubShader[path] : -1;
}

const Shadrix::SubShader* FindSubShader(const Shader& shader, int index)
{
    const Shadrix::RuntimeShader* runtime = shader.GetRuntimeShader();
    // The negative test comes before the cast, because -1 from PathSubShader would otherwise
    // become a huge unsigned index.
    if (runtime == nullptr || index < 0 || static_cast<size_t>(index) >= runtime->subShaders.size())
        return nullptr;
    return runtime->subShaders[static_cast<size_t>(index)];
}

bool LightProbesPresent(bool& tetrahedra)
{
    // The out parameter is written on every call, also without settings, so callers need not rely
    // on their initial value.
    const LightmapSettings* settings = GetLightmapSettings();
    tetrahedra = settings != nullptr && settings->HasLightProbeTetrahedra();
    return settings != nullptr && settings->HasLightProbes();
}

// Light-probe SH uploaded only when it differs from the last upload, so
// objects with the same SH stay in one batch.
class ChangedSHUploader
{
public:
    ChangedSHUploader(BatchRenderer& batch, ShaderPassContext& context) : m_Setter(&batch, context) {}
    void Apply(const float coefficients[kSHCoefficientCount])
    {
        // The size is taken from the member, because the array parameter is really a pointer and
        // its sizeof would cover just a few bytes. The comparison is bitwise, so 0.0 and -0.0
        // count as different and cost one extra upload.
        if (std::memcmp(m_Last, coefficients, sizeof(m_Last)) == 0)
            return;
        std::memcpy(m_Last, coefficients, sizeof(m_Last));
        m_Setter.Apply(m_Last);
    }

private:
    SHConstantsSetter m_Setter;
    // The setter starts by uploading zeros.
    float m_Last[kSHCoefficientCount] = {};
};

// Component-wise union of the box and the bounds. Adding the same box twice changes nothing, which
// the base walk relies on when an object has several matching passes.
void GrowBounds(MinMaxAABB& bounds, const AABB& box)
{
    const Vector3f low = box.center - box.extents;
    const Vector3f high = box.center + box.extents;
    bounds.min = Vector3f(std::min(bounds.min.x, low.x), std::min(bounds.min.y, low.y), std::min(bounds.min.z, low.z));
    bounds.max =
        Vector3f(std::max(bounds.max.x, high.x), std::max(bounds.max.y, high.y), std::max(bounds.max.z, high.z));
}

void BindSurfaces(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, RenderTexture* owner,
                  uint32_t flags)
{
    RenderTexture::SetActiveSurfaces(count, colors, depth, owner, 0, -1, flags);
}

void ClearTargets(bool colorOnly)
{
    // With colorOnly the depth and stencil already in the bound surface survive; otherwise depth
    // goes to 1 and stencil to 0 along with the black colour.
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const uint32_t flags = colorOnly ? kGfxClearColor : (kGfxClearColor | kGfxClearDepth | kGfxClearStencil);
    ClearRenderTarget(flags, black, 1.0f, 0, GetDefaultPassContext());
}

RenderTexture* RenderPrePassBase(RenderLoop& loop, RenderObjectQueue& queue, const LayerStencilMap& map,
                               RenderObjectQueue& leftovers, DeferredBasePassResult& result, ShaderPassContext& context)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetNegativeScaleWinding(false);
    RenderTexture* normals = TakeLoopTexture(0, kRTFormatARGB32, 0, kDeferredReadWriteLinear, "Deferred NormalsSpec");
    // A camera that clears nothing expects to draw over existing depth. The base pass shares that
    // depth surface, so both the bind flags and the clear below must preserve it; the new normals
    // texture still needs its colour cleared.
    const bool keepDepth = camera.GetClearFlags() == kCameraClearNothing;
    if (normals != nullptr)
    {
        RenderSurfaceBase* colors[1] = {normals->GetColorSurface()};
        BindSurfaces(1, colors, CameraDepthSurface(camera), normals,
                     keepDepth ? kSurfaceFlagsKeepDepth : kSurfaceFlagsClearAll);
        loop.SetRenderTexture(kRenderLoopSlotNormalsSpec, normals);
        ClearTargets(keepDepth);
    }
    // The view matrix is set before the command buffers as well as the walk, so commands run at
    // this point see the loop's view.
    device.SetViewMatrix(loop.GetViewMatrix());
    camera.ExecuteCommandBuffers(BeforeGBuffer, context);
    DrawDeferredBasePass(loop, queue, map, CurrentShadowDistance(loop), leftovers, false, result, context);
    camera.ExecuteCommandBuffers(AfterGBuffer, context);
    return normals;
}

// Draws the base passes a second time, into a depth texture of its own, for the case where the
// loop uses that texture as its depth source. There is no batching and no stencil: each matching
// pass sets its state and draws at once. Returns null, with nothing bound or drawn, when no
// texture is available.
RenderTexture* RenderPrePassBaseDepth(RenderLoop& loop, RenderObjectQueue& queue, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* depth =
        TakeLoopTexture(kBasePassDepthBuffer, kRTFormatDepth, 0, kDeferredReadWriteLinear, "Deferred BasePassDepth");
    if (depth == nullptr)
        return nullptr;
    RenderTexture::SetActive(depth, 0, -1, 0);
    loop.SetRenderTexture(kRenderLoopSlotBasePassDepth, depth);
    ClearTargets(false);
    device.SetViewMatrix(loop.GetViewMatrix());
    for (RenderObjectData& data : queue)
    {
        // The choice matches the one in DrawDeferredBasePass, so the depth covers the same
        // entries; those skipped here were already copied to the leftovers by that walk.
        const int subShader = PathSubShader(data, kShaderPathPrePass);
        const Shadrix::SubShader* chosen = data.shader != nullptr ? FindSubShader(*data.shader, subShader) : nullptr;
        if (chosen == nullptr)
            continue;
        SetLODFade(device, context, data.node->lodFade);
        for (int pass = 0; pass < chosen->passCount; ++pass)
        {
            if (chosen->passes[static_cast<size_t>(pass)]->lightMode != Shadrix::kLightModePrepassBase)
                continue;
            // Null channels mean there is no vertex layout to draw with, so the pass is skipped
            // for this object.
            const VertexChannelMap* channels = data.material->SetPassWithShader(pass, data.shader, context, subShader);
            if (channels == nullptr)
                continue;
            SetDeviceWorldMatrixAndType(*data.node, data.node->transformInfo.transformType);
            data.node->renderer->Render(data.subsetIndex, *channels);
        }
    }
    return depth;
}

// Shades each entry into the camera's target with the light buffer bound as a global texture. It
// picks sub-shaders as the base walk does, so entries that went to the leftovers are skipped here.
// State is set again when the object key or the pass changes, and runs of equal entries are
// batched.
void RenderPrePassFinal(RenderLoop& loop, RenderObjectQueue& queue, RenderTexture* lightBuffer, bool hdr,
                        ShaderPassContext& context)
{
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    device.SetNegativeScaleWinding(false);
    RenderTexture::SetActive(camera.GetCurrentTarget(), 0, -1, 0);
    camera.ClearNoSkybox(false, true);
    static const int s_LightBuffer = GetPropertyNameIndex("_LightBuffer");
    // Without a light buffer the name still gets a built-in texture, black in HDR and white
    // otherwise; left alone it would keep whatever binding it had before.
    if (lightBuffer != nullptr)
        SetGlobalShaderTexture(lightBuffer, s_LightBuffer);
    else if (Texture* fallback = hdr ? static_cast<Texture*>(GetBuiltinBlackTexture())
                                     : static_cast<Texture*>(GetBuiltinWhiteTexture()))
        context.properties.SetTextureWithPlacement(s_LightBuffer, &fallback->GetTexEnvSource(), 1.0f, 1.0f, 0.0f, 0.0f);
    camera.ExecuteCommandBuffers(BeforeFinalPass, context);
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    if (lightmapSettings != nullptr)
        SetLightmapDecodeValues(*lightmapSettings, &context);
    device.SetViewMatrix(loop.GetViewMatrix());

    const RenderSettings* renderSettings = GetRenderSettings();
    // Stays zero without render settings, so GetNodeLightProbeSH gets a defined ambient term in
    // either case.
    float ambient[kSHCoefficientCount] = {};
    if (renderSettings != nullptr)
        std::memcpy(ambient, renderSettings->GetAmbientProbe().coefficients, sizeof(ambient));
    bool tetrahedra = false;
    const bool probes = LightProbesPresent(tetrahedra);

    // The batch is declared before the setters because they hold its address; destruction runs in
    // reverse, so it outlives them.
    BatchRenderer batch(&ResolvePropertyBlockTexture);
    LightmapScaleOffsetSetter lightmaps(&batch);
    ChangedSHUploader sh(batch, context);
    ObjectStateKey previous;
    bool havePrevious = false;
    // No pass has index -1, so the first matching pass sets its state.
    int lastPass = -1;
    const VertexChannelMap* channels = nullptr;
    for (RenderObjectData& data : queue)
    {
        const int subShader = PathSubShader(data, kShaderPathPrePass);
        const Shadrix::SubShader* chosen = data.shader != nullptr ? FindSubShader(*data.shader, subShader) : nullptr;
        if (chosen == nullptr)
            continue;
        // The key is built after the skip above, so an entry without a sub-shader does not break a
        // run of equal neighbours.
        const ObjectStateKey key = ObjectStateKey::Make(data);
        const bool keyChanged = !havePrevious || ObjectStateKey::Differs(key, previous);
        if (keyChanged)
        {
            // Draws still pending belong to the previous key and must go out before the LOD fade
            // changes, or they would be drawn with the new object's fade.
            batch.Flush();
            previous = key;
            havePrevious = true;
            SetLODFade(device, context, data.node->lodFade);
        }
        BaseRenderer& renderer = *data.node->renderer;
        lightmaps.Apply(renderer, data.staticBatchKey != 0);
        SphericalHarmonicsL2 nodeSH;
        GetNodeLightProbeSH(*data.node, ambient, probes, nodeSH);
        sh.Apply(nodeSH.coefficients);
        for (int pass = 0; pass < chosen->passCount; ++pass)
        {
            if (chosen->passes[static_cast<size_t>(pass)]->lightMode != Shadrix::kLightModePrepassFinal)
                continue;
            // With one final pass, two neighbours with equal keys share a batch. With final passes
            // 0 and 1 the order is A0, A1, B0, B1, so the pass differs each time and every draw
            // gets its own state and flush.
            if (pass != lastPass || keyChanged)
            {
                batch.Flush();
                SetEntryLightmaps(data, context);
                channels = data.material->SetPassWithShader(pass, data.shader, context, subShader);
                lastPass = pass;
            }
            // The channels carry over from the object that last set the state, so a null result
            // also skips the following objects that reuse it.
            if (channels != nullptr)
                batch.Add(&renderer, data.node->transformInfo, data.subsetIndex, *channels);
        }
    }
    batch.Flush();
    camera.ExecuteCommandBuffers(AfterFinalPass, context);
}
}  // namespace

// Null comes back when there is no buffer manager or it has no texture to give; callers have to
// test for it. Create runs before returning because callers take the colour and depth surfaces
// straight away.
RenderTexture* TakeLoopTexture(int depthFormat, int colorFormat, uint32_t poolFlags, int readWrite, const char* name)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->GetTempBuffer(-1, -1, depthFormat, colorFormat, poolFlags, readWrite, 1);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetFilterMode(kTextureFilterPoint);
    texture->Create();
    return texture;
}

// The base pass pairs this surface with the normals texture, so its depth and stencil land in the
// camera's own buffer and not in a copy.
RenderSurfaceBase* CameraDepthSurface(const Camera& camera)
{
    if (RenderTexture* target = camera.GetCurrentTarget())
        return target->GetDepthSurface();
    return GetGfxDevice().GetBackBufferDepthSurface();
}

// Strict ordering for std::sort: each criterion decides only when the earlier ones tie, and full
// equality returns false in both directions. State such as lightmaps and material is grouped
// inside coarse distance bands, so exact distance matters only among entries that share all of it.
bool PrePassOrderLess(const RenderObjectData& a, const RenderObjectData& b, bool withDistanceSortingOrder)
{
    if (a.sortingKey != b.sortingKey)
        return a.sortingKey < b.sortingKey;
    if (a.queue != b.queue)
        return a.queue < b.queue;
    // Distances 3 and 7 share band 0x40 and can be grouped by material; 9 falls into 0x41 and
    // sorts after both. The bits compare as unsigned, so negative distances follow the positive
    // ones, with larger magnitudes later.
    const uint32_t bandA = FloatBits(a.sortDistance) >> kSortBandShift;
    const uint32_t bandB = FloatBits(b.sortDistance) >> kSortBandShift;
    if (bandA != bandB)
        return bandA < bandB;
    if (a.lightmapIndices != b.lightmapIndices)
        return a.lightmapIndices < b.lightmapIndices;
    // Descending order puts positive batch keys ahead of 0, the value the walks treat as not
    // statically batched.
    if (a.staticBatchKey != b.staticBatchKey)
        return a.staticBatchKey > b.staticBatchKey;
    if (a.material != b.material)
        return InstanceID(a.material) < InstanceID(b.material);
    // Larger values come first, which for negative distances means the smaller magnitude: -2 sorts
    // before -7, in line with the order of the bands.
    if (a.sortDistance != b.sortDistance)
        return a.sortDistance > b.sortDistance;
    if (withDistanceSortingOrder)
        return a.distanceSortingOrder > b.distanceSortingOrder;
    return false;
}

void PrePassSortOpaque(RenderObjectQueue& queue)
{
    std::sort(queue.begin(), queue.end(),
              [](const RenderObjectData& a, const RenderObjectData& b) { return PrePassOrderLess(a, b, true); });
}

// Omits the last tie-break, so entries equal down to the distance end up in unspecified order
// relative to each other.
void DeferredSortOpaque(RenderObjectQueue& queue)
{
    std::sort(queue.begin(), queue.end(),
              [](const RenderObjectData& a, const RenderObjectData& b) { return PrePassOrderLess(a, b, false); });
}

bool IsWithinShadowDistance(float viewDepth, const Matrix4x4f& worldToCamera, const Vector3f& extents,
                            float shadowDistance)
{
    // When the centre is already inside there is no need to project the box.
    if (viewDepth <= shadowDistance)
        return true;
    // The third matrix row is the view's depth axis, and the absolute values give the box's
    // half-length along it for any rotation. With shadow distance 50, axis (0, 0, 1) and extents
    // of 3, a centre at 52 reaches back to 49 and counts as within; one at 54 reaches 51 and does
    // not.
    const float reach = std::fabs(worldToCamera.Get(2, 0)) * extents.x +
                        std::fabs(worldToCamera.Get(2, 1)) * extents.y + std::fabs(worldToCamera.Get(2, 2)) * extents.z;
    return viewDepth - reach <= shadowDistance;
}

uint8_t ComputeObjectStencilValue(uint16_t staticLightmapIndex, bool usesLightProbes, bool beyondShadowDistance,
                                  int layer, const LayerStencilMap& map)
{
    // Every drawn object gets this bit, so its value differs from the cleared stencil even when no
    // other bit applies.
    uint8_t value = kStencilBitNonBackground;
    // Both conditions are needed: an object with a real lightmap index, or one that uses light
    // probes, does not get the realtime bit.
    if (staticLightmapIndex >= kFirstNonLightmapIndex && !usesLightProbes)
        value |= kStencilBitRealtimeLit;
    if (beyondShadowDistance)
        value |= kStencilBitBeyondShadows;
    return static_cast<uint8_t>(value | map.GetLayerBit(layer));
}

float CurrentShadowDistance(const RenderLoop& loop)
{
    const CullResults* results = loop.GetCullResults();
    // With 0, IsWithinShadowDistance accepts just objects whose box touches or lies behind the
    // camera plane, so nearly everything counts as beyond the shadows.
    return results != nullptr ? results->shadowCullInfo.shadowDistance : 0.0f;
}

// Consecutive entries share a batch while key, pass and stencil value stay the same. Entries
// without a usable sub-shader leave the walk early but still report shadow reception, so result
// covers both drawn objects and leftovers. The function adds to result and leftovers without
// resetting them, so the caller must start with empty bounds.
void DrawDeferredBasePass(RenderLoop& loop, RenderObjectQueue& queue, const LayerStencilMap& map, float shadowDistance,
                          RenderObjectQueue& leftovers, bool gbuffer, DeferredBasePassResult& result,
                          ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const int path = gbuffer ? kShaderPathDeferred : kShaderPathPrePass;
    const int lightMode = gbuffer ? Shadrix::kLightModeDeferred : Shadrix::kLightModePrepassBase;
    const DeviceStencilState* stencil = device.CreateStencilState(BasePassStencilDesc());
    // Reserved, not capped: the leftovers grow with the queue.
    leftovers.reserve(leftovers.size() + queue.size() / kLeftoverReserveDivisor);

    bool tetrahedra = false;
    const bool probes = LightProbesPresent(tetrahedra);
    const RenderSettings* renderSettings = GetRenderSettings();
    float ambient[kSHCoefficientCount] = {};
    if (renderSettings != nullptr)
        std::memcpy(ambient, renderSettings->GetAmbientProbe().coefficients, sizeof(ambient));
    ReflectionProbeBlendData defaults;
    if (const ReflectionProbes* reflectionProbes = GetReflectionProbesPtr())
        defaults = reflectionProbes->GetDefaultBlendData();
    // Holds the last probe data handed to the setter, which gets this same object on construction.
    // The loop compares against it to apply only real changes.
    ReflectionProbeBlendData uploaded = {};
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    if (gbuffer && lightmapSettings != nullptr)
        SetLightmapDecodeValues(*lightmapSettings, &context);

    BatchRenderer batch(&ResolvePropertyBlockTexture);
    ReflectionProbesSetter reflections(&batch, context, uploaded);
    LightmapScaleOffsetSetter lightmaps(&batch);
    ChangedSHUploader sh(batch, context);
    ObjectStateKey previous;
    bool havePrevious = false;
    int lastPass = -1;
    int lastStencil = -1;
    const VertexChannelMap* channels = nullptr;
    for (RenderObjectData& data : queue)
    {
        BaseRenderer& renderer = *data.node->renderer;
        const AABB& bounds = data.node->transformInfo.worldAABB;
        const int subShader = PathSubShader(data, path);
        const Shadrix::SubShader* chosen = data.shader != nullptr ? FindSubShader(*data.shader, subShader) : nullptr;
        // Kept apart from receivesShadows because the stencil bit depends on distance alone, while
        // the receiver bounds also need the renderer's own setting.
        const bool withinShadows =
            IsWithinShadowDistance(data.viewDepth, loop.GetViewMatrix(), bounds.extents, shadowDistance);
        const bool receivesShadows = withinShadows && renderer.GetReceiveShadows();
        if (chosen == nullptr)
        {
            // Leftovers are not drawn here, but the lights must still cover the ones that receive
            // shadows, so their bounds and the flag are recorded. Every entry without a sub-shader
            // is copied, receiving or not.
            if (receivesShadows)
            {
                GrowBounds(result.receivers, bounds);
                result.forwardReceivers = true;
            }
            leftovers.push_back(data);
            continue;
        }
        const ObjectStateKey key = ObjectStateKey::Make(data);
        const bool keyChanged = !havePrevious || ObjectStateKey::Differs(key, previous);
        // If the key is unchanged, the G-buffer walk can still flush for shaders that disable
        // batching at this LOD fade; that ends the batch but keeps the state already set.
        if (keyChanged)
        {
            batch.Flush();
            previous = key;
            havePrevious = true;
            SetLODFade(device, context, data.node->lodFade);
        }
        else if (gbuffer && data.shader->IsBatchingDisabled(data.node->lodFade))
            batch.Flush();
        if (gbuffer)
        {
            lightmaps.Apply(renderer, data.staticBatchKey != 0);
            SphericalHarmonicsL2 nodeSH;
            GetNodeLightProbeSH(*data.node, ambient, probes, nodeSH);
            sh.Apply(nodeSH.coefficients);
        }
        ReflectionProbeBlendData probesOfRenderer;
        GetRendererReflectionProbes(renderer, bounds, defaults, probesOfRenderer);
        if (std::memcmp(&probesOfRenderer, &uploaded, sizeof(uploaded)) != 0)
        {
            uploaded = probesOfRenderer;
            reflections.Apply(uploaded);
        }
        const bool usesProbes = RendererUsesLightProbes(renderer, tetrahedra, probes);
        // The mask strips the other bits from the packed lightmap indices, so only the static
        // index is tested. The device's reference bits are merged here, which lets the comparison
        // with lastStencil see a change in them too.
        const int value =
            ComputeObjectStencilValue(static_cast<uint16_t>(data.lightmapIndices & kStaticLightmapIndexMask),
                                      usesProbes, !withinShadows, renderer.GetLayer(), map) |
            device.GetStencilReferenceBits();
        for (int pass = 0; pass < chosen->passCount; ++pass)
        {
            if (chosen->passes[static_cast<size_t>(pass)]->lightMode != lightMode)
                continue;
            // The stencil value is checked on its own because it depends on distance and layer.
            // Two neighbours on either side of the shadow distance need separate draws even with
            // equal keys.
            const bool passChanged = pass != lastPass || value != lastStencil;
            if (passChanged)
                batch.Flush();
            if (passChanged || keyChanged)
            {
                if (gbuffer)
                    SetEntryLightmaps(data, context);
                channels = data.material->SetPassWithShader(pass, data.shader, context, subShader);
                // Set after the material's pass, so the base stencil state is the one in force for
                // the draws. Merging the reference bits again does not alter bits already present.
                device.SetStencilState(stencil, value | device.GetStencilReferenceBits());
                lastPass = pass;
                lastStencil = value;
            }
            // Only objects with a matching pass count as receivers here, and one with several
            // passes adds the same box again without effect.
            if (receivesShadows)
                GrowBounds(result.receivers, bounds);
            if (channels != nullptr)
                batch.Add(&renderer, data.node->transformInfo, data.subsetIndex, *channels);
        }
    }
    batch.Flush();
}

void SetDeferredAmbient()
{
    const RenderSettings* settings = GetRenderSettings();
    // Without settings the shader vector keeps its previous value.
    if (settings == nullptr)
        return;
    const ColorRGBAf& sky = settings->GetAmbientSkyColor();
    const float intensity = settings->GetAmbientIntensity();
    // The intensity is applied before the conversion, and the order matters: 0.5 at intensity 2
    // becomes 1 and stays 1, whereas converting first would give about 0.43. Alpha is scaled but
    // not converted.
    Vector4f ambient(sky.r * intensity, sky.g * intensity, sky.b * intensity, sky.a * intensity);
    if (IsActiveColorSpaceLinear())
        ambient = Vector4f(LinearChannel(ambient.x), LinearChannel(ambient.y), LinearChannel(ambient.z), ambient.w);
    static BuiltinVectorName s_Ambient("moxel_Ambient");
    s_Ambient.Set(nullptr, ambient);
}

void RenderShadowReceiverDepth(RenderLoop& loop, const RenderObjectQueue& leftovers, RenderSurfaceBase* color,
                               RenderSurfaceBase* depthSurface, bool allObjects, ShaderPassContext& context)
{
    RenderObjectQueue receivers;
    const RenderObjectQueue* objects = &leftovers;
    if (!allObjects)
    {
        // Keeps entries that receive shadows and have a forward sub-shader, since those are the
        // ones the forward path can shade with the shadows.
        for (const RenderObjectData& data : leftovers)
        {
            const Shadrix::RuntimeShader* runtime = data.shader != nullptr ? data.shader->GetRuntimeShader() : nullptr;
            if (data.node->renderer->GetReceiveShadows() && runtime != nullptr &&
                runtime->pathSubShader[kShaderPathForward] >= 0)
                receivers.push_back(data);
        }
        // Returning before the bind leaves the active surfaces as the caller had them.
        if (receivers.empty())
            return;
        objects = &receivers;
    }
    RenderSurfaceBase* colors[1] = {color};
    BindSurfaces(1, colors, depthSurface, RenderTexture::GetActive(), 0);
    std::vector<DepthPassItem> items;
    // The items point to nodes, materials and shaders, not to queue entries, so they do not depend
    // on the local receivers queue. A null replacement makes each material use its own shader.
    CollectDepthPassItems(*objects, nullptr, items);
    RenderDepthPass(items, loop.GetViewMatrix(), 0, context);
    GetGfxDevice().SetGlobalDepthBias(0.0f, 0.0f);
}

// Output and loop slot change only on success. On false the caller's depth handle and the depth
// struct stay as they were, so earlier choices remain valid.
bool ResolveDeferredDepth(RenderLoop& loop, int depthFormat, DeferredDepthTextures& depth)
{
    GfxDevice& device = GetGfxDevice();
    if (device.GetRenderer() != kGfxRendererOpenGLES3 && device.GetRenderer() != kGfxRendererOpenGLCore)
        return false;
    RenderTexture* copy = TakeLoopTexture(depthFormat, kRTFormatDepth, kDeferredDepthPoolFlags,
                                          kDeferredReadWriteLinear, "Deferred Depth");
    if (copy == nullptr)
        return false;
    loop.SetRenderTexture(kRenderLoopSlotDeferredDepth, copy);
    device.ResolveDepthIntoTexture(copy->GetColorSurface(), copy->GetDepthSurface());
    depth.depth = copy;
    depth.ownDepthBuffer = true;
    return true;
}

void DrawFullscreenMaterialPass(Material& material, int pass, ShaderPassContext& context)
{
    // Lives until the function returns, so the orthographic setup and the quad both fall inside
    // it.
    DeviceMatrixScope matrices;
    LoadFullscreenOrtho(false, -1.0f, 100.0f);
    if (material.SetPass(pass, context, 0) != nullptr)
        DrawBlitQuad(false, 1.0f, 1.0f);
}

RenderTexture* CombineDepthNormals(RenderLoop& loop, ShaderPassContext& context)
{
    // Kept by instance ID for the run: the material goes with the object model.
    static int32_t s_Material = 0;
    // The ID starts at 0 and is looked up on each call, so a material that has since been
    // destroyed yields null and is built again instead of leaving a dangling pointer.
    auto* material = DynamicObjectCast<Material>(Object::IDToPointer(s_Material));
    if (material == nullptr)
    {
        Shader* shader = FindShaderThroughScriptMapper("Hidden/Internal-CombineDepthNormals");
        // The ID is still unset or stale at this point, so the next call tries the shader again.
        if (shader == nullptr)
            return nullptr;
        material = Material::CreateMaterial(shader, Material::kProcessWideHideFlags);
        s_Material = material->GetInstanceID();
    }
    RenderTexture* combined = TakeLoopTexture(0, kRTFormatARGB32, 0, kDeferredReadWriteLinear, "Camera DepthNormals");
    if (combined == nullptr)
        return nullptr;
    RenderTexture::SetActive(combined, 0, -1, 0);
    // This colour remains in the texture if the material's pass cannot be set, because the quad is
    // then not drawn.
    const float flat[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, flat, 1.0f, 0);
    DrawFullscreenMaterialPass(*material, 0, context);
    loop.SetRenderTexture(kRenderLoopSlotDepthNormals, combined);
    static const int s_DepthNormals = GetPropertyNameIndex("_CameraDepthNormalsTexture");
    SetGlobalShaderTexture(combined, s_DepthNormals);
    return combined;
}

// Runs the stages in a fixed order: sort, shader globals, base pass, optional depth work,
// lighting, final pass, optional depth-normals. Each later stage uses textures or bounds from the
// earlier ones. On return depth names the textures made, and leftovers holds copies of the entries
// still to be drawn elsewhere.
void DoPrePassRenderLoop(RenderLoop& loop, RenderObjectQueue& queue, RenderObjectQueue& leftovers,
                         DeferredDepthTextures& depth, const VisibleLightSet& lights, ShaderPassContext& context)
{
    depth = DeferredDepthTextures{};
    Camera& camera = loop.GetCamera();
    GfxDevice& device = GetGfxDevice();
    PrePassSortOpaque(queue);

    const ShadowFadeValues fadeValues = GetShadowFadeValues(camera);
    const Vector4f fade = ComputeShadowFadeVector(camera, 1.0f, fadeValues.shadowDistance, fadeValues.fadeDistance);
    static BuiltinVectorName s_LightmapFade("moxel_LightmapFade");
    static BuiltinVectorName s_FadeCenterAndType("moxel_ShadowFadeCenterAndType");
    s_LightmapFade.Set(nullptr, fade);
    s_FadeCenterAndType.Set(nullptr, fadeValues.centerAndType);
    SetDeferredAmbient();
    // The target has to exist before its depth surface is taken for the base pass.
    if (RenderTexture* target = camera.GetCurrentTarget())
        target->Create();

    LayerStencilMap map;
    map.Build(GetLightManager() != nullptr ? GetLayersExcludedByLights(*GetLightManager()) : 0u);
    // The flag stays off through the base pass and lighting and goes on again before the final
    // pass.
    SetRenderLoopStencilFlag(false);

    DeferredBasePassResult base;
    base.receivers = EmptyReceiverBounds();
    RenderTexture* normals = RenderPrePassBase(loop, queue, map, leftovers, base, context);
    // A provisional choice, possibly null: the separate base depth or the resolved copy below
    // replaces it when one is made.
    depth.depth = normals;
    RenderTexture* depthHandle = camera.GetCurrentTarget();
    RenderSurfaceBase* colorSurface = normals != nullptr ? normals->GetColorSurface() : nullptr;
    RenderSurfaceBase* depthSurface = CameraDepthSurface(camera);

    const bool es2 = device.GetRenderer() == kGfxRendererOpenGLES2;
    // This renderer gets depth by drawing the queue again. If no texture is available, the
    // surfaces chosen above stay in use.
    if (es2)
        if (RenderTexture* baseDepth = RenderPrePassBaseDepth(loop, queue, context))
        {
            depth.depth = baseDepth;
            depthHandle = baseDepth;
            colorSurface = baseDepth->GetColorSurface();
            depthSurface = baseDepth->GetDepthSurface();
            depth.ownDepthBuffer = true;
        }

    const bool nativeDepth = HasNativeDepthRenderTexture(GetGraphicsCaps());
    const bool depthWanted = (camera.GetDepthTextureMode() & kDepthTextureModeDepth) != 0;
    const VisibleLight* main = lights.hasMainLight && !lights.lights.empty() ? &lights.lights[0] : nullptr;
    const bool mainShadows = main != nullptr && main->type == kLightDirectional && main->light != nullptr &&
                             main->light->GetShadows().m_Type != kLightShadowsNone;
    // Must come before the depth resolve, so the copy includes these objects. A requested depth
    // texture needs all leftovers; otherwise only receivers matter, and only when a directional
    // main light casts shadows.
    if (nativeDepth && (mainShadows || depthWanted))
        RenderShadowReceiverDepth(loop, leftovers, colorSurface, depthSurface, depthWanted, context);
    if (!es2 && ResolveDeferredDepth(loop,
                                     camera.GetCurrentTarget() != nullptr ? camera.GetCurrentTarget()->GetDepthFormat()
                                                                          : kBasePassDepthBuffer,
                                     depth))
        depthHandle = depth.depth;

    LightingStageInput input;
    input.cameraTarget = camera.GetCurrentTarget();
    input.fade = fade;
    input.map = &map;
    input.receivers = base.receivers;
    input.forwardReceivers = base.forwardReceivers;
    // Stays null if the lighting stage provides no buffer, which RenderPrePassFinal handles with
    // its fallback texture.
    RenderTexture* lightBuffer = nullptr;
    RenderPrePassLighting(loop, lights, input, depthHandle, normals, lightBuffer, context);
    SetRenderLoopStencilFlag(true);

    RenderPrePassFinal(loop, queue, lightBuffer, camera.GetUsingHDR(), context);
    if ((camera.GetDepthTextureMode() & kDepthTextureModeDepthNormals) != 0)
    {
        depth.depthNormals = CombineDepthNormals(loop, context);
        // CombineDepthNormals can leave its own texture active, so the camera's target is bound
        // again.
        RenderTexture::SetActive(camera.GetCurrentTarget(), 0, -1, 0);
    }
    // Earlier stages change matrices and winding, so both are put back for whatever draws after
    // this loop.
    device.SetViewMatrix(loop.GetViewMatrix());
    device.SetNegativeScaleWinding(false);
}
