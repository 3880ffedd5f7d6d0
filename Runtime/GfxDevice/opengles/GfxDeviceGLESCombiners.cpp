// The GLES device's fixed-function texture stages and the property sheets
// applied straight to the current program.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/opengles/FFProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStageSetGLES.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Stages whose textures the device resolves from property sheets.
constexpr int kResolvedStages = 4;

// A vector property decides the whole colour; otherwise each component is its literal unless a
// float property is named for it. With literals (1, 1, 1, 0.5) and only the fourth float property
// set and resolving to 0.25, the result is (1, 1, 1, 0.25).
Vector4f ResolveStageColor(const Shadrix::StageColor& color, const Shadrix::PropertyResolver& resolver)
{
    const void* source = nullptr;
    // Starting from zero keeps the returned colour defined even if the resolver writes nothing.
    Vector4f value(0.0f, 0.0f, 0.0f, 0.0f);
    if (color.vectorProperty != -1)
    {
        resolver.ResolveVector(color.vectorProperty, value, source);
        return value;
    }
    float components[4];
    for (int i = 0; i < 4; ++i)
    {
        // The literal goes in first and so remains as the fallback for a property that does not
        // resolve.
        components[i] = color.literal[i];
        if (color.floatProperties[i] != -1)
            resolver.ResolveFloat(color.floatProperties[i], components[i], source);
    }
    return Vector4f(components[0], components[1], components[2], components[3]);
}
}  // namespace

TextureStageSetGLES* GfxDeviceGLES::CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages)
{
    return CreateTextureStageSet(stageCount, stages, m_Dispatch.GetCaps().gles.maxVertexAttribs);
}

DeviceTextureCombiners* GfxDeviceGLES::CreateTextureCombiners(int stageCount, const Shadrix::TextureStage* stages,
                                                              const ShaderPassContext&, bool, bool)
{
    // The pass context and both flags play no part here: the set depends on the stages and the
    // device's vertex attribute limit alone.
    return CreateTextureCombiners(stageCount, stages);
}

void GfxDeviceGLES::SetTextureCombiners(DeviceTextureCombiners* combiners, const Shadrix::PropertySheet* sheet,
                                        const ShaderPassContext& context)
{
    if (combiners != nullptr)
        SetTextureCombiners(*static_cast<TextureStageSetGLES*>(combiners), sheet, &context.properties);
}

void GfxDeviceGLES::DeleteTextureCombiners(DeviceTextureCombiners*& combiners)
{
    // The overload takes a reference to a TextureStageSetGLES pointer, so a local of that type is
    // needed. It nulls only that local, which is why the caller's pointer is cleared separately
    // below.
    auto* stages = static_cast<TextureStageSetGLES*>(combiners);
    DeleteTextureCombiners(stages);
    combiners = nullptr;
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureStageSetGLES*& combiners)
{
    if (combiners != nullptr)
        LabelDeleteObject(combiners, kMemGfxDeviceId);
    combiners = nullptr;
}

void GfxDeviceGLES::SetTextureCombiners(const TextureStageSetGLES& combiners, const Shadrix::PropertySheet* sheet,
                                        const Shadrix::PropertySheet* globalSheet)
{
    // Zeroed at full size because the threadable call may read more stages than are resolved here.
    // For a set of six stages on a device that allows six, entries 4 and 5 are read as zeros.
    GpuTextureBinding textures[kMaxFFStages] = {};
    Vector4f scaleOffsets[kMaxFFStages] = {};
    Vector4f colors[kMaxFFStages] = {};
    const Shadrix::PropertyResolver resolver(&m_BuiltinParamValues, sheet, globalSheet);
    const int stages = std::min(combiners.stageCount, kResolvedStages);
    for (int i = 0; i < stages; ++i)
    {
        const Shadrix::TextureStage& stage = combiners.stages[i];
        ResolvedTexture texture;
        resolver.ResolveTexture(stage.textureProperty, Shadrix::kTexDimAny, texture);
        textures[i] = texture.binding;
        // The placement is the property's own, also while no texture is assigned.
        const Shadrix::TexEnv* placed = sheet != nullptr ? sheet->FindTexEnv(stage.textureProperty) : nullptr;
        // The pass's own sheet shadows the global one, which is searched only when the first has
        // no entry for the property.
        if (placed == nullptr && globalSheet != nullptr)
            placed = globalSheet->FindTexEnv(stage.textureProperty);
        // With no entry in either sheet the texture coordinates stay as they are: scale (1, 1),
        // offset (0, 0).
        scaleOffsets[i] = placed != nullptr ? placed->GetScaleOffset() : Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
        colors[i] = ResolveStageColor(stage.color, resolver);
    }
    SetTextureCombinersThreadable(combiners, textures, scaleOffsets, colors);
}

// Works from values that are already resolved and reads no property sheet. It parks them in the
// texture units, where SetEmulationValues picks them up at the next draw.
void GfxDeviceGLES::SetTextureCombinersThreadable(const TextureStageSetGLES& combiners,
                                                  const GpuTextureBinding* textures, const Vector4f* scaleOffsets,
                                                  const Vector4f* colors)
{
    // The smallest of the three limits wins, and the three arrays must hold at least that many
    // entries. A set of 6 stages on a device with 4 units gives 4, provided kMaxFFStages is no
    // smaller.
    m_State.stageCount = std::clamp(std::min(combiners.stageCount, GetDeviceCaps().maxTextureUnits), 0, kMaxFFStages);
    // The mask is rebuilt from zero, or bits of the previous set would give its lightmap placement
    // to the new stages.
    m_State.lightmapStageMask = 0;
    for (int i = 0; i < m_State.stageCount; ++i)
    {
        const Shadrix::TextureStage& stage = combiners.stages[i];
        SetTexture(kShaderStageFragment, i, i, static_cast<TextureID>(textures[i].textureID),
                   static_cast<TextureDimension>(textures[i].dimensionBits & kGpuTextureDimensionMask),
                   textures[i].mipBias);
        // Bit i makes SetEmulationValues use the built-in lightmap placement instead of the
        // stage's own scale and offset. If only stage 1 uses it, the mask is 2.
        if (stage.flags & Shadrix::kTextureStageUsesLightmapST)
            m_State.lightmapStageMask |= 1u << i;
        TextureUnitGLES& unit = m_State.units[i];
        unit.stageValues[0] = colors[i];
        unit.stageValues[1] = scaleOffsets[i];
        unit.stageWord0 = static_cast<int32_t>(stage.colorCombiner);
        unit.stageWord1 = static_cast<int32_t>(stage.alphaCombiner);
    }
    // The pass draws with the emulation.
    m_State.currentProgram = nullptr;
    // Program and parameters are cleared together; BeforeDrawCall tests the program to choose the
    // emulation, and BindDrawRandomWriteTargets tests the parameters.
    m_State.currentParameters = nullptr;
    // Drops the matrix locations of the program just cleared, which mean nothing to another
    // program. SetEmulationValues installs the emulation program's own table once it has one.
    m_BuiltinParamIndices[kShaderStageVertex] = m_UnboundBuiltinParams;
    m_Dispatch.SetActiveTextureUnit(0);
}

// Overrides values of the program already set: only names found in both the sheet and the
// program's parameters are written, and the rest keep what they had. The uniform calls act on the
// program current in GL, so SetShadersThreadable has to come first.
void GfxDeviceGLES::ApplyShaderProperties(const Shadrix::PropertySheet& sheet)
{
    if (m_State.currentProgram == nullptr || m_State.currentParameters == nullptr || sheet.IsEmpty())
        return;
    const GpuProgramParameters& parameters = *m_State.currentParameters;
    auto* program = static_cast<GlslGpuProgramGLES*>(m_State.currentProgram);
    for (const auto& [nameID, entry] : sheet.GetTextures())
    {
        const Shadrix::TexEnv& env = *entry.texEnv;
        for (const TextureParameter& texture : parameters.GetTextureParams())
        {
            // The sheet drives the outer loop, so a texture the program does not declare falls
            // through without a bind.
            if (texture.nameID != nameID)
                continue;
            SetTexture(kShaderStageFragment, texture.location, texture.samplerIndex, env.resolvedTexture,
                       static_cast<TextureDimension>(texture.dimension), env.mipBias);
            // One sheet entry feeds the first parameter of that name and no further ones.
            break;
        }
    }
    for (const ValueParameter& parameter : parameters.GetValueParams())
    {
        if (parameter.isMatrix)
        {
            // Matrices go straight to GL, while the vectors and scalars below go through the
            // program's uniform cache.
            if (const Matrix4x4f* matrix = sheet.FindMatrix(parameter.nameID))
                m_Dispatch.gl.glUniformMatrix4fv(parameter.location, 1, GL_FALSE, matrix->m_Data);
            continue;
        }
        const bool isFloat = parameter.GetType() == kShaderParamFloat;
        Vector4f value;
        if (isFloat)
        {
            const float* found = sheet.FindFloat(parameter.nameID);
            if (found == nullptr)
                continue;
            // The upload below takes a pointer to four floats, so a scalar is widened: 0.5 becomes
            // (0.5, 0, 0, 0).
            value = Vector4f(*found, 0.0f, 0.0f, 0.0f);
        }
        else
        {
            const Vector4f* found = sheet.FindVector(parameter.nameID);
            if (found == nullptr)
                continue;
            value = *found;
        }
        // Integer and boolean parameters were looked up as vectors above, even when scalar, since
        // only kShaderParamFloat takes the float lookup. Their values are still floats here, and
        // this flag tells the upload to treat them as integers.
        const bool isInteger = parameter.GetType() == kShaderParamInt || parameter.GetType() == kShaderParamUInt ||
                               parameter.GetType() == kShaderParamBool;
        SetVectorUniformCached(program->GetUniformCache(), isInteger, parameter.location, &value.x,
                               parameter.declaredSize);
    }
}
