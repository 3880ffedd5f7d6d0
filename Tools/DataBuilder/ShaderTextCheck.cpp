// CheckShaderText: the parse and build on the null device, with the shader
// registries the build reads made when the builder has not made them.
#include "Tools/DataBuilder/ShaderTextCheck.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shadrix/ParsedShader.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Shaders/Shadrix/ShaderBuild.h"
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"

namespace
{
// The search through the list, instead of a set, keeps names in the order they were first added.
void AddLookup(std::vector<std::string>& lookups, const std::string& name)
{
    if (!name.empty() && std::find(lookups.begin(), lookups.end(), name) == lookups.end())
        lookups.push_back(name);
}

std::vector<std::string> LookupsOf(const Shadrix::ParsedShader& parsed)
{
    std::vector<std::string> lookups;
    if (!parsed.fallbackOff)
        AddLookup(lookups, parsed.fallbackName);
    for (const auto& [dependency, shaderName] : parsed.dependencies)
        AddLookup(lookups, shaderName);
    for (const auto& subShader : parsed.subshaders)
        for (const auto& pass : subShader->passes)
        {
            // The build splits a use-pass at its last "/" the same way.
            const size_t slash = pass->name.rfind('/');
            // The part before the last "/" is the shader and the rest is the pass: "A/B/PASS"
            // looks up "A/B". A name with no "/" or only a leading one gives no shader to look up.
            if (pass->kind == Shadrix::kParserPassUse && slash != std::string::npos && slash != 0)
                AddLookup(lookups, pass->name.substr(0, slash));
        }
    return lookups;
}
}  // namespace

ShaderTextCheck CheckShaderText(const std::string& text)
{
    // This set-up has to come before the parse and build below, which run on it.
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
    // The built shader served only to bring out errors. The name and lookups come from the parsed
    // description, which this function still owns.
    LabelDeleteObject(runtime, kMemShaderId);
    ShaderTextCheck check;
    // The description can exist although the build failed, so name and lookups may be filled
    // beside a failure.
    if (parsed != nullptr)
    {
        check.name = parsed->name;
        check.lookups = LookupsOf(*parsed);
    }
    for (const ShaderError& error : errors.GetErrors())
        if (!error.warning)
        {
            check.failure = FormatString("line %d: %s", error.line, error.message.c_str());
            break;
        }
    return check;
}
