// The builder's check of shader texts: each is parsed and built with the
// engine's own code on the null device, so every shader the game ships is
// known to build before it runs.
#pragma once

#include <string>

// Empty when the text builds; else the first error as "line N: message".
std::string CheckShaderText(const std::string& text);
