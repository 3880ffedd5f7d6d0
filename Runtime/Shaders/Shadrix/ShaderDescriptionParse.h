// The parse driver: sets up the scanner, the scope stack and the token-text
// arena, runs the grammar over a shader description and tears everything
// down again, whatever the outcome. Not reentrant.
#pragma once

#include <cstddef>
#include <memory>

class ShaderErrors;

namespace Shadrix
{
struct ParsedShader;
struct SubProgramLimits;

// None after a syntax error or an exhausted parser stack; the messages are
// in `errors`. A UTF-8 byte-order mark is skipped.
std::unique_ptr<ParsedShader> ParseShaderDescription(const char* text, size_t length, int rendererCode,
                                                     ShaderErrors& errors);
// What the device lets sub-program parameters address.
SubProgramLimits GetDeviceSubProgramLimits();
}  // namespace Shadrix
