// The process-wide caches of fixed-function emulation shaders and programs,
// keyed by the fixed-function program key. Each cache compares only the key
// fields its value depends on, so a vertex shader is shared by keys that
// differ in the alpha test only and a fragment shader by keys that differ in
// lighting only. Programs are made by the fixed-function generator; until it
// exists every build yields no shader (0) and no program (null), cached so
// that a failing build is not retried.
#pragma once

#include <cstdint>
#include <map>

constexpr int kFFMaxStages = 8;
constexpr int kFFMaxLights = 8;

struct FFProgramKeyGLES
{
    uint32_t lightTypes = 0;  // two bits per light
    uint32_t cubeMask = 0;
    uint32_t texUnitCount = 0;
    uint32_t lightCount = 0;
    uint32_t fogMode = 0;
    uint32_t alphaTestFunc = 0;
    uint32_t flags = 0;
    uint32_t colorCombiners[kFFMaxStages] = {};
    uint32_t alphaCombiners[kFFMaxStages] = {};
};

enum FFProgramKeyFlags : uint32_t
{
    kFFKeyLighting = 1,
    kFFKeySeparateSpecular = 2,
    kFFKeyVertexColor = 4,
};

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
// The program for the key, built once (null while no generator exists).
FFProgramGLES* FindOrBuildFFProgram(const FFProgramKeyGLES& key);
// Empties the three caches, deleting their shaders through the current
// dispatch object.
void ClearFixedFunctionCachesGLES();
