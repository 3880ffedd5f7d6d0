// CheckShaderText: the parse and build on the null device, with the shader
// registries the build reads made when the builder has not made them.
#include "Tools/DataBuilder/ShaderTextCheck.h"

#include <memory>
#include <vector>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

std::string CheckShaderText(const std::string& text)
{
    ShaderKeywordRegistry::Create();
    ShaderTagRegistry::Init();
    Shadrix::ParserStateStack::Create();
    if (!IsGfxDevice())
        CreateNullGfxDevice();

    ShaderErrors errors;
    std::vector<std::string> dependencies;
    std::unique_ptr<Shadrix::ParsedShader> parsed;
    Shadrix::RuntimeShader* runtime = Shadrix::ParseAndBuildShader(text.data(), text.size(), dependencies, true, parsed,
                                                                   errors, kGfxRendererNull, nullptr);
    LabelDeleteObject(runtime, kMemShaderId);
    for (const ShaderError& error : errors.GetErrors())
        if (!error.warning)
            return FormatString("line %d: %s", error.line, error.message.c_str());
    return std::string();
}
