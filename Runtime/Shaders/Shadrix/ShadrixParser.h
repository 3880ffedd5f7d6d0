// The grammar of the shader description language: shader structure,
// properties, render-state commands, texture stages and program blocks,
// read from the scanner into the parsed form. No error recovery: the first
// token that fits no form ends the parse with "syntax error".
#pragma once

class ShaderErrors;

namespace Shadrix
{
struct ParsedShader;

// What a sub-program's parameters may address; the parse refuses shapes
// outside them.
struct SubProgramLimits
{
    int parameterIndexCount = 65536;
    int textureUnitCount = 32;
    int samplerCount = 32;
    int bufferIndexCount = 64;
    int constantBufferSize = 65536;
    int bindingPointCount = 64;
};

struct ParseContext
{
    ParsedShader* shader = nullptr;
    ShaderErrors* errors = nullptr;
    // The renderer code the sub-program platform filter tests.
    int rendererCode = 0;
    SubProgramLimits limits;
};

enum ParseResult : int
{
    kParseSucceeded = 0,
    kParseSyntaxError = 1,
    kParseMemoryExhausted = 2,
};

// Reads tokens until the shader is complete. The scan, the error list and
// the initial state are set up by the caller.
int ParseShadrix(const ParseContext& context);

// Truncates toward zero, saturating at the int range; NaN gives 0.
int ClampNumberToInt(float value);
}  // namespace Shadrix
