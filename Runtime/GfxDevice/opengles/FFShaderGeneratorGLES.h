// The fixed-function emulation's GLSL: the vertex and fragment texts
// equivalent to a fixed-function key, assembled from fixed pieces in a fixed
// order. Pure functions of their arguments: no GL state is touched.
#pragma once

#include <string>

struct FFProgramKeyGLES;

// `glslVersion` 100, 300 or 310; above 299 the text is ES 3 GLSL. The two-
// argument forms take the uniform-block choice from the device capabilities.
std::string GenerateVertexProgram(const FFProgramKeyGLES& key, int glslVersion);
std::string GenerateVertexProgram(const FFProgramKeyGLES& key, int glslVersion, bool useUniformBuffers);
std::string GenerateFragmentProgram(const FFProgramKeyGLES& key, int glslVersion);
