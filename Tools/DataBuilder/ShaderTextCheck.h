// The builder's check of shader texts: each is parsed and built with the
// engine's own code on the null device, so every shader the game ships is
// known to build before it runs.
#pragma once

#include <string>
#include <vector>

struct ShaderTextCheck
{
    // Empty when the text builds; else the first error as "line N: message".
    std::string failure;
    // The description's own name; empty when the text does not parse.
    std::string name;
    // The shader names the build looks up: the fallback, the dependencies
    // and the shaders of use-pass references, each once, in that order.
    std::vector<std::string> lookups;
};

ShaderTextCheck CheckShaderText(const std::string& text);
