// CreateProgram and CreateSubProgram.
#include "Runtime/Shaders/Shadrix/ShaderProgramCreation.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/SubProgram.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Support/FastPropertyName.h"

namespace Shadrix
{
namespace
{
// Turns parsed sub-programs into the variants of a runtime program. CreateProgram filters the
// parsed list by what the device supports and hands each remaining entry to CreateSubProgram,
// which builds the channel map and parameter lists from the parsed declarations.
// RegisterParameters serves both the loose parameters and those of each constant buffer. The same
// set of used property names is passed through all of these steps and collects names across the
// variants.
constexpr int kKeywordShadowsNative = 11;
// A device of another platform, whose programs carry their own declarations.
constexpr int kRendererWithoutDeclarations = 15;
constexpr int16_t kMatrixColumns = 4;

// Without a device this gives the null renderer code, so callers can ask for it before a device
// exists.
int CurrentRendererCode() { return IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull; }

// Single floats read float properties; wider values and the other kinds
// read vector properties.
int ValueParamType(const ParserValueParam& value)
{
    // Integer, short and bool kinds are settled before the dimension is looked at: an int of
    // dimension 3 is still an int parameter, while a float of dimension 3 becomes a vector.
    switch (value.type)
    {
    case kParserValueInt:
    case kParserValueShort:
        return kShaderParamInt;
    case kParserValueBool:
        return kShaderParamBool;
    default:
        return value.dimension == 1 ? kShaderParamFloat : kShaderParamVector;
    }
}
}  // namespace

// Adding 15 and clearing the low four bits rounds up: 20 becomes 35, then 32. Multiples of 16,
// zero included, stay as they are.
int PaddedConstantBufferSize(int size) { return (size + 15) & ~15; }

void RegisterParameters(GpuProgramParameters& parameters, const std::vector<ParserMatrixParam>& matrices,
                        const std::vector<ParserValueParam>& values, int constantBuffer, PropertyNameSet& used)
{
    for (const ParserValueParam& value : values)
        parameters.AddValueParameter(value.index, value.dimension, ValueParamType(value), value.name.c_str(),
                                     constantBuffer, &used);
    // The parsed matrix supplies only its row count, so the column count is fixed: three rows
    // register as 3 by 4.
    for (const ParserMatrixParam& matrix : matrices)
        parameters.AddMatrixParameter(matrix.index, matrix.rowCount, matrix.name.c_str(),
                                      static_cast<int16_t>(matrix.rowCount), kMatrixColumns, constantBuffer, &used);
}

SubProgram* CreateSubProgram(const ParserSubProgram& parsed, PropertyNameSet& used)
{
    SubProgram* variant = LabelNewObject<SubProgram>(kMemShaderId, parsed.source.c_str(), &used);
    variant->keywords = parsed.keywords;
    // Such a variant leaves with its source and keywords only; no channels or parameters are
    // declared for it.
    if (CurrentRendererCode() == kRendererWithoutDeclarations)
        return variant;

    GpuProgramCreationOutput declared;
    VertexChannelMap& channels = *declared.CreateChannels();
    // A negative target means that nothing is bound there, so the slot keeps its default instead
    // of taking a negative number narrowed to uint8_t.
    for (int target = 0; target < ChannelAssigns::kTargetCount; ++target)
        if (parsed.channels.targets[target] >= 0)
            channels.slots[target] = static_cast<uint8_t>(parsed.channels.targets[target]);
    channels.slotMask = parsed.channels.targetMask;
    channels.channelMask = parsed.channels.sourceMask;
    // Comes after the two mask assignments, which would otherwise overwrite any mask bits set by
    // the binding.
    if (parsed.channels.targetMask == 0)
        channels.Bind(kShaderChannelVertex, 0);

    GpuProgramParameters& parameters = *declared.CreateParameters();
    RegisterParameters(parameters, parsed.matrixParams, parsed.valueParams, -1, used);
    for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
    {
        // Later bindings of the same name override earlier ones.
        int bindIndex = -1;
        // The index stays -1 when no binding names this buffer. With bindings of 2 and then 5 for
        // the same name, 5 is used.
        for (const ParserConstantBufferBinding& binding : parsed.constantBufferBindings)
            if (binding.name == buffer.name)
                bindIndex = binding.bindIndex;
        const int size = PaddedConstantBufferSize(buffer.size);
        // The returned index ties the buffer's own values and matrices to it in the
        // RegisterParameters call below, so the buffer has to be added first.
        const int index = parameters.AddConstantBuffer(buffer.name.c_str(), size, bindIndex);
        // The device's constant-buffer set holds a buffer of each declared
        // name and padded size for the programs that read it.
        if (IsGfxDevice())
            GetGfxDevice().RegisterConstantBuffer(GetPropertyNameIndex(buffer.name.c_str()), size);
        RegisterParameters(parameters, buffer.matrixParams, buffer.valueParams, index, used);
    }
    parameters.MakeReady();
    for (const ParserTextureParam& texture : parsed.textureParams)
        parameters.AddTextureParameter(texture.name.c_str(), texture.unit, texture.samplerIndex, texture.dimension,
                                       &used);
    for (const ParserBufferParam& buffer : parsed.bufferParams)
        parameters.AddBufferParameter(buffer.index, buffer.name.c_str(), &used, -1);
    variant->SetDeclared(declared.parameters, declared.channels);
    // The variant has been handed both objects, so the local output drops its pointers and no
    // longer refers to them when it goes out of scope.
    declared.parameters = nullptr;
    declared.channels = nullptr;
    return variant;
}

Program* CreateProgram(const ParserSubProgramList& parsed, int stage, int gpuProgramID, PropertyNameSet& used,
                       const Shader*)
{
    // The parsed count is an upper bound on the variants, because the filters below may drop
    // entries.
    Program* program = LabelNewObject<Program>(kMemShaderId, static_cast<int>(parsed.size()), stage);
    program->gpuProgramID = gpuProgramID;
    // The null renderer counts as having native shadow maps, so variants with that keyword are
    // kept there without asking the device caps.
    const bool nativeShadows = CurrentRendererCode() == kGfxRendererNull || GetDeviceCaps().hasNativeShadowMaps;
    for (size_t i = 0; i < parsed.size(); ++i)
    {
        const ParserSubProgram& source = *parsed[i];
        if (!nativeShadows && source.keywords.IsEnabled(kKeywordShadowsNative))
            continue;
        if (IsGpuProgramUnsupported(source.source.c_str()))
            continue;
        SubProgram* variant = CreateSubProgram(source, used);
        if (i == 0)
            variant->EnsureGpuProgram();
        program->AddSubProgram(variant);
    }
    return program;
}
}  // namespace Shadrix
