// The process-wide caches of fixed-function emulation shaders and programs,
// keyed by the fixed-function program key. Each cache compares only the key
// fields its value depends on, so a vertex shader is shared by keys that
// differ in the alpha test only and a fragment shader by keys that differ in
// lighting only. A shader that fails to compile is cached as 0 and a program
// that fails to link as program 0, so a failing build is not retried.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/opengles/FFProgramKeyGLES.h"

struct FFProgramKeyLessPrograms
{
    bool operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const;
};
struct FFProgramKeyLessVertex
{
    bool operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const;
};
struct FFProgramKeyLessFragment
{
    bool operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const;
};

class FFProgramGLES;

struct FixedFunctionCachesGLES
{
    std::map<FFProgramKeyGLES, FFProgramGLES*, FFProgramKeyLessPrograms> programs;
    std::map<FFProgramKeyGLES, uint32_t, FFProgramKeyLessVertex> vertexShaders;
    std::map<FFProgramKeyGLES, uint32_t, FFProgramKeyLessFragment> fragmentShaders;
};

FixedFunctionCachesGLES& GetFixedFunctionCachesGLES();
// The program for the key, built once; null only without a current device.
FFProgramGLES* FindOrBuildFFProgram(const FFProgramKeyGLES& key);
// Empties the three caches, deleting their programs and shaders through the
// current dispatch object.
void ClearFixedFunctionCachesGLES();
