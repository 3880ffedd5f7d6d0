// ParseShaderDescription: one parse with its set-up and tear-down.
#include "Runtime/Shaders/Shadrix/ShaderDescriptionParse.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/ShadrixParser.h"
#include "Runtime/Shaders/Shadrix/ShadrixScanner.h"

namespace Shadrix
{
namespace
{
// Runs the grammar over one shader text between a fixed set-up and tear-down of process-wide
// scanner and scope state. The driver seeds the scope stack, gives the grammar a context with the
// output, the error list and the device limits, and lends the scanner a temporary arena. Both
// grammar outcomes pass through the same tear-down before the result is looked at.
constexpr size_t kTokenArenaBytes = 0x8000;
// The scanner and the scope stack are process-wide: nested builds run after
// the outer parse has torn them down.
bool s_Parsing = false;
}  // namespace

SubProgramLimits GetDeviceSubProgramLimits()
{
    const DeviceCaps& caps = GetDeviceCaps();
    SubProgramLimits limits;
    // A count of 0 or 1 leaves the defaults of SubProgramLimits; a count of 16 sets both the
    // texture and the sampler limit to 16.
    if (caps.maxTextureImageUnits > 1)
        limits.textureUnitCount = limits.samplerCount = caps.maxTextureImageUnits;
    if (caps.gles.maxUniformBlockSize > 0)
        limits.constantBufferSize = caps.gles.maxUniformBlockSize;
    if (caps.gles.maxUniformBufferBindings > 0)
        limits.bindingPointCount = caps.gles.maxUniformBufferBindings;
    return limits;
}

std::unique_ptr<ParsedShader> ParseShaderDescription(const char* text, size_t length, int rendererCode,
                                                     ShaderErrors& errors)
{
    MOXEL_ASSERT_MSG(!s_Parsing, "a shader parse started inside another");
    // The casts matter where plain char is signed, since 0xEF would then compare as a negative
    // number.
    if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    s_Parsing = true;
    ParserState initial;
    initial.values = MakeInitialStateValues();
    ParserStateStack::Push(initial);
    SetCurrentShaderName(std::string());

    auto parsed = std::make_unique<ParsedShader>();
    ParseContext context;
    context.shader = parsed.get();
    context.errors = &errors;
    context.rendererCode = rendererCode;
    context.limits = GetDeviceSubProgramLimits();
    int result = kParseSucceeded;
    {
        // The inner block bounds the arena's lifetime: the scan ends and its targets are reset to
        // null before the arena is destroyed, so the scanner keeps no pointer into it.
        StackAllocator arena(kTokenArenaBytes, "ALLOC_TEMP_STRINGS");
        InstallScanTargets(&errors, &arena);
        BeginScanBytes(text, length);
        result = ParseShadrix(context);
        EndScan();
        InstallScanTargets(nullptr, nullptr);
    }
    ParserStateStack::Clear();
    s_Parsing = false;
    if (result != kParseSucceeded)
        return nullptr;
    return parsed;
}
}  // namespace Shadrix
