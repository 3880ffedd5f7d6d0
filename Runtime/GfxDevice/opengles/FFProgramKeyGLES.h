// FFProgramKeyGLES: the fixed-function state of a draw reduced to what the
// emulation's generated program depends on. The caches compare keys field by
// field; the shader generator reads them.
#pragma once

#include <cstdint>

struct DeviceStateGLES;

// Stages and lights the emulation program describes.
constexpr int kFFKeyStages = 4;
constexpr int kFFKeyLights = 8;
// Every bit set: an unused stage's combiner words, or no lights.
constexpr uint32_t kFFKeyUnused = 0xFFFFFFFFu;
constexpr int kFFLightTypeBits = 4;
constexpr int kFFLightTypeSpot = 0;
constexpr int kFFLightTypeDirectional = 1;

enum FFProgramKeyFlags : uint8_t
{
    kFFKeyLighting = 1,
    kFFKeySeparateSpecular = 2,
    kFFKeyAllLightsDirectional = 4,
    kFFKeyNoVertexColor = 8,
    kFFKeyColorMaterialAmbientDiffuse = 16,
    kFFKeyColorMaterialEmission = 32,
};

// Engine compare functions the alpha-test byte distinguishes.
constexpr uint8_t kFFAlphaTestNever = 1;
constexpr uint8_t kFFAlphaTestAlways = 8;

struct FFProgramKeyGLES
{
    uint32_t colorCombiners[kFFKeyStages];
    uint32_t alphaCombiners[kFFKeyStages];
    uint32_t lightTypes;
    uint8_t texUnitCount;
    uint8_t lightCount;
    uint8_t cubeMask;
    uint8_t fogMode;
    uint8_t alphaTestFunc;
    uint8_t flags;

    // Every word all ones, the cube mask clear: the start of every key.
    FFProgramKeyGLES();
    int GetLightType(int light) const { return static_cast<int>((lightTypes >> (light * kFFLightTypeBits)) & 0xFu); }
    bool HasFlag(FFProgramKeyFlags flag) const { return (flags & flag) != 0; }
    bool IsCube(int stage) const { return (cubeMask & (1u << stage)) != 0; }
};

// The key of the device state's fixed-function set-up; `fogMode` -1 counts as
// no fog, and the alpha test is emulated only where the context lacks the
// alpha-test extension.
void BuildFFProgramKey(const DeviceStateGLES& state, int fogMode, FFProgramKeyGLES& key);
