/*
 * Writes the state that changes from object to object into two places: the graphics device's
 * built-in values and the pass context's keywords and properties. The probe functions first work
 * out which lighting a renderer gets, and the setters then upload it. SetSHConstants and the Apply
 * methods of the two other setters flush the pending batch before they change a value, so that
 * draws already collected go out with the state they were collected under. The vector names at the
 * top are shared by all calls and cache their indices as they are found. The last two functions
 * decide whether a pass may be drawn at the current quality level.
 */
#include "Runtime/Renderers/RendererShaderState.h"

#include <cmath>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// The stored index below "no lightmap" (0xFFFE and 0xFFFF).
constexpr uint16_t kLastLightmapIndex = 0xFFFD;
// The channels lie one after another, so channel k starts at k * 9: red at 0, green at 9, blue at
// 18, which makes 27 floats in all.
constexpr int kCoefficientsPerChannel = 9;
constexpr int kChannelCount = 3;
// Scale in x and y, offset in z and w: scale 1 and offset 0 leave the lightmap coordinates as they
// are.
const Vector4f kDefaultLightmapST(1.0f, 1.0f, 0.0f, 0.0f);

// These names are not const because Set stores the indices it finds in them. The arrays are
// indexed by colour channel, in the coefficients' order of red, green, blue.
BuiltinVectorName gSHA[kChannelCount] = {BuiltinVectorName("moxel_SHAr"), BuiltinVectorName("moxel_SHAg"),
                                         BuiltinVectorName("moxel_SHAb")};
BuiltinVectorName gSHB[kChannelCount] = {BuiltinVectorName("moxel_SHBr"), BuiltinVectorName("moxel_SHBg"),
                                         BuiltinVectorName("moxel_SHBb")};
BuiltinVectorName gSHC("moxel_SHC");
BuiltinVectorName gLightmapST("moxel_LightmapST");
BuiltinVectorName gDynamicLightmapST("moxel_DynamicLightmapST");
BuiltinVectorName gLightmapDecode("moxel_Lightmap_HDR");
BuiltinVectorName gDynamicLightmapDecode("moxel_DynamicLightmap_HDR");

// The names of one reflection probe's shader values. The texture is a plain string because
// SetBuiltinTexture looks it up on each call, while the vectors remember their indices.
struct ReflectionProbeNames
{
    const char* texture;
    BuiltinVectorName hdr;
    BuiltinVectorName boxMin;
    BuiltinVectorName boxMax;
    BuiltinVectorName position;
};
// Entry i belongs to data.probes[i] in ReflectionProbesSetter::Apply, so the order here decides
// which probe feeds which cube.
ReflectionProbeNames gReflectionProbeNames[2] = {
    {"moxel_SpecCube0", BuiltinVectorName("moxel_SpecCube0_HDR"), BuiltinVectorName("moxel_SpecCube0_BoxMin"),
     BuiltinVectorName("moxel_SpecCube0_BoxMax"), BuiltinVectorName("moxel_SpecCube0_ProbePosition")},
    {"moxel_SpecCube1", BuiltinVectorName("moxel_SpecCube1_HDR"), BuiltinVectorName("moxel_SpecCube1_BoxMin"),
     BuiltinVectorName("moxel_SpecCube1_BoxMax"), BuiltinVectorName("moxel_SpecCube1_ProbePosition")},
};

// Indexed by lightmaps mode: SetupLightmapKeywordsAndTextures enables the entry whose position
// equals the mode, so the order must follow the kLightmapsMode values.
const char* const kDirectionalKeywords[] = {"DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED", "DIRLIGHTMAP_SEPARATE"};

// One comparison rules out both reserved values: 0xFFFD is still an index, 0xFFFE and 0xFFFF are
// not.
bool IsLightmapIndex(uint16_t stored) { return stored <= kLastLightmapIndex; }

// The batch is optional; callers that draw without one pass null and there is nothing to flush.
void FlushPending(BatchRenderer* batch)
{
    if (batch != nullptr)
        batch->Flush();
}

// Writes the off state as well as the on state, so a keyword enabled for an earlier object does
// not carry over to the next. An unknown name is registered on first use.
void SetKeyword(ShaderPassContext& context, const char* name, bool enabled)
{
    const int index = ShaderKeywordRegistry::GetOrCreate(name);
    if (enabled)
        context.keywords.Enable(index);
    else
        context.keywords.Disable(index);
}

// The device's built-in texture of that name; none when the device has no such name.
void SetBuiltinTexture(const char* name, int32_t textureID, int dimension)
{
    int index = -1;
    // When the lookup is not built yet or lacks the name, the call does nothing and the device
    // keeps its previous textures.
    if (!IsBuiltinNameLookupBuilt() || !FindBuiltinTexture(name, &index))
        return;
    BuiltinTexEnv& environment = GetGfxDevice().GetBuiltinParamValues().textures[index];
    environment.textureID = textureID;
    environment.dimension = dimension;
}

}  // namespace

// Serves two independent targets, the device and the context; a name missing from one is still set
// in the other. The device index stays -1 until it is found, so a call made before the name lookup
// is built skips the device and a later call tries again.
void BuiltinVectorName::Set(ShaderPassContext* context, const Vector4f& value)
{
    if (m_DeviceIndex < 0 && IsBuiltinNameLookupBuilt())
        FindBuiltinVector(m_Name, &m_DeviceIndex);
    if (m_DeviceIndex >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVector(m_DeviceIndex, value);
    // Without a context only the device value is set, and the property name is not looked up.
    if (context == nullptr)
        return;
    if (m_PropertyIndex < 0)
        m_PropertyIndex = GetPropertyNameIndex(m_Name);
    if (m_PropertyIndex >= 0)
        context->properties.SetVector(m_PropertyIndex, value);
}

bool RendererHasLightmap(const BaseRenderer& renderer)
{
    return IsLightmapIndex(renderer.GetLightmapIndexInt()) || IsLightmapIndex(renderer.GetRealtimeLightmapIndexInt());
}

// The sign picks the keyword and the magnitude goes to the device: 0.25 sends 0.25 with crossfade
// on, -0.25 sends 0.25 with percentage on, and 0 turns both keywords off.
void SetLODFade(GfxDevice& device, ShaderPassContext& context, float fade)
{
    device.SetLODFade(std::fabs(fade));
    SetKeyword(context, "LOD_FADE_CROSSFADE", fade > 0.0f);
    SetKeyword(context, "LOD_FADE_PERCENTAGE", fade < 0.0f);
}

void SetSHConstants(BatchRenderer* batch, ShaderPassContext& context, const float coefficients[kSHCoefficientCount])
{
    FlushPending(batch);
    for (int k = 0; k < kChannelCount; ++k)
    {
        const float* c = coefficients + k * kCoefficientsPerChannel;
        // The constant term takes -c[6] and the z squared term takes 3 * c[6] because that basis
        // function has the form 3z² - 1. With c[0] = 1 and c[6] = 0.2, w is 0.8 and the z squared
        // factor 0.6; along z = 1 they add up to 1.4, the same as 1 + 0.2 * (3 - 1).
        gSHA[k].Set(&context, Vector4f(c[3], c[1], c[2], c[0] - c[6]));
        gSHB[k].Set(&context, Vector4f(c[4], c[5], 3.0f * c[6], c[7]));
    }
    // The ninth coefficient of each channel shares one vector: elements 8, 17 and 26 for red,
    // green and blue.
    gSHC.Set(&context, Vector4f(coefficients[8], coefficients[8 + kCoefficientsPerChannel],
                                coefficients[8 + 2 * kCoefficientsPerChannel], 1.0f));
}

SHConstantsSetter::SHConstantsSetter(BatchRenderer* batch, ShaderPassContext& context)
    : m_Batch(batch), m_Context(context)
{
    // Starts from zero lighting so that the first object does not inherit what an earlier loop
    // left. m_Zero is already filled by its member initialiser at this point.
    SetSHConstants(m_Batch, m_Context, m_Zero);
}

void SHConstantsSetter::Apply(const float coefficients[kSHCoefficientCount])
{
    // Keeps its own copy, so the caller's array need not outlive the call. The values are uploaded
    // each time, even when they equal the previous ones.
    for (int i = 0; i < kSHCoefficientCount; ++i)
        m_Current[i] = coefficients[i];
    SetSHConstants(m_Batch, m_Context, m_Current);
}

LightmapScaleOffsetSetter::LightmapScaleOffsetSetter(BatchRenderer* batch) : m_Batch(batch)
{
    // Puts the defaults on the device so that the flag set next is true from the start; Apply
    // relies on it to skip uploads.
    Upload(kDefaultLightmapST, kDefaultLightmapST);
    m_DefaultsCurrent = true;
}

// For three plain objects, a lightmapped one and two more plain ones, only the fourth and fifth
// flush and upload: the fourth its own values, the fifth the defaults. This holds only while
// nothing else changes the two vectors on the device, since the flag tracks this object's own
// uploads.
void LightmapScaleOffsetSetter::Apply(const BaseRenderer& renderer, bool forced)
{
    if (forced || !RendererHasLightmap(renderer))
    {
        // Returning before the flush is what keeps runs of objects without lightmaps in one batch.
        if (m_DefaultsCurrent)
            return;
        FlushPending(m_Batch);
        Upload(kDefaultLightmapST, kDefaultLightmapST);
        m_DefaultsCurrent = true;
        return;
    }
    FlushPending(m_Batch);
    // Both vectors go up even when only one of the two indices names a lightmap.
    Upload(renderer.GetLightmapST(), renderer.GetRealtimeLightmapST());
    m_DefaultsCurrent = false;
}

void LightmapScaleOffsetSetter::Upload(const Vector4f& lightmap, const Vector4f& dynamic)
{
    // The null context means that these vectors are set on the device only.
    gLightmapST.Set(nullptr, lightmap);
    gDynamicLightmapST.Set(nullptr, dynamic);
}

// Looks at the baked index alone and keeps no record of the last value, so it writes the vector on
// each call.
void SetRendererLightmapScaleOffset(const BaseRenderer& renderer, GfxDevice& device, bool forced)
{
    const bool own = !forced && IsLightmapIndex(renderer.GetLightmapIndexInt());
    device.GetBuiltinParamValues().SetVector(kBuiltinVectorLightmapST,
                                             own ? renderer.GetLightmapST() : kDefaultLightmapST);
}

void SetupLightmapKeywordsAndTextures(const LightmapSettings* settings, ShaderPassContext& context,
                                      uint16_t staticIndex, uint16_t dynamicIndex)
{
    // Clearing both indices also protects the code below: settings is read only in the baked and
    // realtime branches, and neither is entered now.
    if (settings == nullptr)
        staticIndex = dynamicIndex = kNoLightmapIndex;
    const int32_t mode = settings != nullptr ? settings->GetLightmapsMode() : kLightmapsModeNonDirectional;
    const bool hasLightmap = IsLightmapIndex(staticIndex) || dynamicIndex != kNoLightmapIndex;
    int directional = kLightmapsModeNonDirectional;
    // The directional mode counts only when the object has a lightmap; otherwise the
    // non-directional keyword is chosen, whatever the settings' mode.
    if (hasLightmap && (mode == kLightmapsModeCombinedDirectional || mode == kLightmapsModeSeparateDirectional))
        directional = mode;
    // Sets all three keywords, one on and two off, so exactly one directional variant is selected.
    for (int i = 0; i < 3; ++i)
        SetKeyword(context, kDirectionalKeywords[i], i == directional);

    const bool baked = IsLightmapIndex(staticIndex);
    SetKeyword(context, "LIGHTMAP_ON", baked);
    SetKeyword(context, "LIGHTMAP_OFF", !baked);
    if (baked)
    {
        const LightmapTextures& textures = settings->GetLightmapTexture(staticIndex);
        SetBuiltinTexture("moxel_Lightmap", textures.lightmap, Shadrix::kTexDim2D);
        SetBuiltinTexture("moxel_LightmapInd", textures.indirect, Shadrix::kTexDim2D);
    }

    const bool realtime = dynamicIndex != kNoLightmapIndex;
    SetKeyword(context, "DYNAMICLIGHTMAP_ON", realtime);
    SetKeyword(context, "DYNAMICLIGHTMAP_OFF", !realtime);
    if (realtime)
    {
        const DynamicLightmapTextures& textures = settings->GetDynamicLightmapTexture(dynamicIndex);
        SetBuiltinTexture("moxel_DynamicLightmap", textures.lightmap, Shadrix::kTexDim2D);
        // Directionality is needed by both directional modes, the normal texture only by the
        // separate one.
        if (mode != kLightmapsModeNonDirectional)
            SetBuiltinTexture("moxel_DynamicDirectionality", textures.directionality, Shadrix::kTexDim2D);
        if (mode == kLightmapsModeSeparateDirectional)
            SetBuiltinTexture("moxel_DynamicNormal", textures.normal, Shadrix::kTexDim2D);
    }
}

void SetLightmapDecodeValues(const LightmapSettings& settings, ShaderPassContext* context)
{
    gLightmapDecode.Set(context, settings.GetLightmapDecodeValues());
    gDynamicLightmapDecode.Set(context, settings.GetDynamicLightmapDecodeValues());
}

bool GetRendererLightProbeSH(BaseRenderer& renderer, const AABB& bounds, SphericalHarmonicsL2& out)
{
    const LightmapSettings* settings = GetLightmapSettings();
    const int32_t usage = renderer.GetLightProbeUsage();
    if (settings == nullptr || (usage != kLightProbeUsageBlend && usage != kLightProbeUsageSingleProbe))
        return false;
    const LightProbes* probes = settings->GetLightProbes();
    if (probes == nullptr)
        return false;
    int32_t index = renderer.GetLightProbeIndex();
    // A single-probe lookup can fail and passes that result on; it leaves the renderer's stored
    // index alone.
    if (usage == kLightProbeUsageSingleProbe)
        return settings->GetLightProbe(static_cast<uint32_t>(index), out);
    const auto* anchor = DynamicObjectCast<Transform>(InstanceIDToObject(renderer.GetProbeAnchorInstanceID()));
    const Vector3f position = anchor != nullptr ? anchor->GetPosition() : bounds.center;
    // The index goes in as the starting point of the search and is written back to the renderer
    // afterwards, which is why the renderer is not const.
    settings->GetInterpolatedLightProbe(position, index, out);
    renderer.SetLightProbeIndex(index);
    return true;
}

void GetNodeLightProbeSH(const VisibleNode& node, const float defaults[kSHCoefficientCount], bool useProbes,
                         SphericalHarmonicsL2& out)
{
    // With useProbes false the lookup is not run, so the renderer's stored probe index stays as it
    // was.
    if (useProbes && GetRendererLightProbeSH(*node.renderer, node.transformInfo.worldAABB, out))
        return;
    for (int i = 0; i < kSHCoefficientCount; ++i)
        out.coefficients[i] = defaults[i];
}

// The anchor may be null, in which case the probe manager gets only the bounds to go by. A
// negative usage counts as off.
void GetRendererReflectionProbes(const BaseRenderer& renderer, const AABB& bounds,
                                 const ReflectionProbeBlendData& defaults, ReflectionProbeBlendData& out)
{
    const ReflectionProbes* probes = GetReflectionProbesPtr();
    if (renderer.GetReflectionProbeUsage() <= kReflectionProbeUsageOff || probes == nullptr)
    {
        out = defaults;
        return;
    }
    const Transform* anchor = DynamicObjectCast<Transform>(Object::IDToPointer(renderer.GetProbeAnchorInstanceID()));
    probes->GetProbesForRenderer(bounds, anchor, renderer.GetReflectionProbeUsage(), out);
}

ReflectionProbesSetter::ReflectionProbesSetter(BatchRenderer* batch, ShaderPassContext& context,
                                               const ReflectionProbeBlendData& data)
    : m_Batch(batch), m_Context(context)
{
    Apply(data);
}

void ReflectionProbesSetter::Apply(const ReflectionProbeBlendData& data)
{
    // One flush covers both probes, as all their values change together.
    FlushPending(m_Batch);
    for (int i = 0; i < 2; ++i)
    {
        const ReflectionProbeSlot& probe = data.probes[i];
        ReflectionProbeNames& names = gReflectionProbeNames[i];
        // The shader vectors hold corners, not centre and extents: centre (0, 1, 0) with extents
        // (5, 2, 5) gives (-5, -1, -5) and (5, 3, 5).
        const Vector3f low = probe.box.center - probe.box.extents;
        const Vector3f high = probe.box.center + probe.box.extents;
        SetBuiltinTexture(names.texture, probe.textureID, Shadrix::kTexDimCube);
        names.hdr.Set(&m_Context, probe.hdr);
        // The second probe's blend weight is implied by the first's.
        names.boxMin.Set(&m_Context, Vector4f(low.x, low.y, low.z, i == 0 ? data.blendWeight : 1.0f));
        names.boxMax.Set(&m_Context, Vector4f(high.x, high.y, high.z, 1.0f));
        names.position.Set(&m_Context, probe.position);
    }
}

void SetDeviceWorldMatrixAndType(const VisibleNode& node, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(node.transformInfo.worldMatrix, ToTransformTypeFlags(transformType));
}

// Without settings or a current level the mask is 0, so passes that require soft vegetation are
// then filtered out.
uint32_t GetQualityRequiredOptions()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr && level->softVegetation ? kQualityOptionSoftVegetation : 0u;
}

// Rejects a pass only when its requirement is known and not met; a material without a runtime
// shader or a pass index out of range is let through.
bool IsPassAllowedByQuality(int passIndex, const Material& material)
{
    const Shader* shader = material.GetShader();
    const Shadrix::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return true;
    const Shadrix::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(shader->GetActiveSubShaderIndex())];
    if (passIndex < 0 || passIndex >= subShader.passCount)
        return true;
    const uint32_t required =
        subShader.passes[static_cast<size_t>(passIndex)]->softVegetation ? kQualityOptionSoftVegetation : 0u;
    // Keeps the required bits that are not switched on: required 1 with options 0 leaves 1 and the
    // pass is refused, while required 0 passes at any level.
    return (required & ~GetQualityRequiredOptions()) == 0;
}
