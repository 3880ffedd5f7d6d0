#include "Runtime/Renderers/RendererShaderState.h"

#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/GfxDevice/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// The stored index below "no lightmap" (0xFFFE and 0xFFFF).
constexpr uint16_t kLastLightmapIndex = 0xFFFD;
constexpr int kCoefficientsPerChannel = 9;
constexpr int kChannelCount = 3;
const Vector4f kDefaultLightmapST(1.0f, 1.0f, 0.0f, 0.0f);

BuiltinVectorName gSHA[kChannelCount] = {BuiltinVectorName("moxel_SHAr"), BuiltinVectorName("moxel_SHAg"),
                                         BuiltinVectorName("moxel_SHAb")};
BuiltinVectorName gSHB[kChannelCount] = {BuiltinVectorName("moxel_SHBr"), BuiltinVectorName("moxel_SHBg"),
                                         BuiltinVectorName("moxel_SHBb")};
BuiltinVectorName gSHC("moxel_SHC");
BuiltinVectorName gLightmapST("moxel_LightmapST");
BuiltinVectorName gDynamicLightmapST("moxel_DynamicLightmapST");

bool IsLightmapIndex(uint16_t stored) { return stored <= kLastLightmapIndex; }

void FlushPending(BatchRenderer* batch)
{
    if (batch != nullptr)
        batch->Flush();
}

void SetKeyword(ShaderPassContext& context, const char* name, bool enabled)
{
    const int index = ShaderKeywordRegistry::GetOrCreate(name);
    if (enabled)
        context.keywords.Enable(index);
    else
        context.keywords.Disable(index);
}

}  // namespace

void BuiltinVectorName::Set(ShaderPassContext* context, const Vector4f& value)
{
    if (m_DeviceIndex < 0 && IsBuiltinNameLookupBuilt())
        FindBuiltinVector(m_Name, &m_DeviceIndex);
    if (m_DeviceIndex >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVector(m_DeviceIndex, value);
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
        gSHA[k].Set(&context, Vector4f(c[3], c[1], c[2], c[0] - c[6]));
        gSHB[k].Set(&context, Vector4f(c[4], c[5], 3.0f * c[6], c[7]));
    }
    gSHC.Set(&context, Vector4f(coefficients[8], coefficients[8 + kCoefficientsPerChannel],
                                coefficients[8 + 2 * kCoefficientsPerChannel], 1.0f));
}

SHConstantsSetter::SHConstantsSetter(BatchRenderer* batch, ShaderPassContext& context)
    : m_Batch(batch), m_Context(context)
{
    SetSHConstants(m_Batch, m_Context, m_Zero);
}

void SHConstantsSetter::Apply(const float coefficients[kSHCoefficientCount])
{
    for (int i = 0; i < kSHCoefficientCount; ++i)
        m_Current[i] = coefficients[i];
    SetSHConstants(m_Batch, m_Context, m_Current);
}

LightmapScaleOffsetSetter::LightmapScaleOffsetSetter(BatchRenderer* batch) : m_Batch(batch)
{
    Upload(kDefaultLightmapST, kDefaultLightmapST);
    m_DefaultsCurrent = true;
}

void LightmapScaleOffsetSetter::Apply(const BaseRenderer& renderer, bool forced)
{
    if (forced || !RendererHasLightmap(renderer))
    {
        if (m_DefaultsCurrent)
            return;
        FlushPending(m_Batch);
        Upload(kDefaultLightmapST, kDefaultLightmapST);
        m_DefaultsCurrent = true;
        return;
    }
    FlushPending(m_Batch);
    Upload(renderer.GetLightmapST(), renderer.GetRealtimeLightmapST());
    m_DefaultsCurrent = false;
}

void LightmapScaleOffsetSetter::Upload(const Vector4f& lightmap, const Vector4f& dynamic)
{
    gLightmapST.Set(nullptr, lightmap);
    gDynamicLightmapST.Set(nullptr, dynamic);
}

void SetRendererLightmapScaleOffset(const BaseRenderer& renderer, GfxDevice& device, bool forced)
{
    const bool own = !forced && IsLightmapIndex(renderer.GetLightmapIndexInt());
    device.GetBuiltinParamValues().SetVector(kBuiltinVectorLightmapST,
                                             own ? renderer.GetLightmapST() : kDefaultLightmapST);
}

void SetDeviceWorldMatrixAndType(const VisibleNode& node, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(node.transformInfo.worldMatrix, transformType);
}

uint32_t GetQualityRequiredOptions()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr && level->softVegetation ? kQualityOptionSoftVegetation : 0u;
}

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
    return (required & ~GetQualityRequiredOptions()) == 0;
}
