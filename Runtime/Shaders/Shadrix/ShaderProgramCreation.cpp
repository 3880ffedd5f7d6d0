// CreateProgram and CreateSubProgram.
#include "Runtime/Shaders/Shadrix/ShaderProgramCreation.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Properties/SubProgram.h"
#include "Runtime/Shaders/Shadrix/Program.h"
#include "Runtime/Support/FastPropertyName.h"

namespace Shadrix
{
namespace
{
constexpr int kKeywordShadowsNative = 11;

int CurrentRendererCode() { return IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull; }
}  // namespace

int PaddedConstantBufferSize(int size) { return (size + 15) & ~15; }

SubProgram* CreateSubProgram(const ParserSubProgram& parsed, PropertyNameSet& used)
{
    SubProgram* variant = LabelNewObject<SubProgram>(kMemShaderId, parsed.source.c_str(), &used);
    variant->keywords = parsed.keywords;
    // The device's constant-buffer set holds a buffer of each declared name
    // and padded size for the programs that read it.
    if (IsGfxDevice())
        for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
            GetGfxDevice().RegisterConstantBuffer(GetPropertyNameIndex(buffer.name.c_str()),
                                                  PaddedConstantBufferSize(buffer.size));
    return variant;
}

Program* CreateProgram(const ParserSubProgramList& parsed, int stage, int gpuProgramID, PropertyNameSet& used,
                       const Shader*)
{
    Program* program = LabelNewObject<Program>(kMemShaderId, static_cast<int>(parsed.size()), stage);
    program->gpuProgramID = gpuProgramID;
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
