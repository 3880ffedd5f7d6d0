// The build of a shader description into a runtime shader: the parse, the
// property defaults, subshaders with their use-pass references, passes with
// their converted render state, channels, tags, texture stages and
// programs, grab passes, and the derived subshader flags.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/Shadrix/ParsedShader.h"

class Shader;
class ShaderErrors;
struct PropertyNameSet;

namespace Shadrix
{
class Pass;
class PassState;
class RuntimeShader;
class SubShader;

// None after a parse that failed or left an error, and when no subshader
// survives; `parsedOut` is handed out whenever the parse succeeded. The
// dependency list is emptied and refilled unless baked.
RuntimeShader* ParseAndBuildShader(const char* text, size_t length, std::vector<std::string>& dependencies, bool baked,
                                   std::unique_ptr<ParsedShader>& parsedOut, ShaderErrors& errors, int rendererCode,
                                   const Shader* shader);
RuntimeShader* BuildRuntimeShader(const ParsedShader& parsed, std::vector<std::string>& dependencies, bool baked,
                                  ShaderErrors& errors, const Shader* shader);
// None when a use-pass adds nothing.
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<std::string>& dependencies, bool baked,
                          ShaderErrors& errors, const Shader* shader);
// None for a pass the device cannot use at all (deferred shading).
Pass* BuildPass(const ParserPass& parsed, const Shader* shader);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
void ConvertParserState(PassState& state, const ParserStateValues& parsed, PropertyNameSet& used);
void UpdateSubShaderInfo(SubShader& subShader);
}  // namespace Shadrix
