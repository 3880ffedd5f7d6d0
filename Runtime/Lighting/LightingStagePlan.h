// How the deferred lighting stage draws one light: the shape (volume mesh
// or screen quad), whether its volume is marked in the stencil first, and
// per light pass the stencil test, culling, depth test and the fade values
// it reads. Pure decisions over the light's culling record, so both
// deferred loops and their tests share them.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Vector4.h"

struct LayerStencilMap;
struct VisibleLight;
struct VisibleLightSet;

// Device compare functions and stencil operations.
constexpr int8_t kCompareLess = 2;
constexpr int8_t kCompareEqual = 3;
constexpr int8_t kCompareLessEqual = 4;
constexpr int8_t kCompareGreater = 5;
constexpr int8_t kCompareNotEqual = 6;
constexpr int8_t kCompareAlways = 8;
constexpr uint8_t kStencilOpKeep = 0;
constexpr uint8_t kStencilOpZero = 1;
constexpr uint8_t kStencilOpReplace = 2;
constexpr uint8_t kStencilOpInvert = 5;
constexpr int kCullOff = 0;
constexpr int kCullFront = 1;
constexpr int kCullBack = 2;

// Bake modes of a light: realtime, mixed (realtime-lit pixels only), baked
// (drawn twice).
constexpr int kLightBakeRealtime = 0;
constexpr int kLightBakeMixed = 1;
constexpr int kLightBakeBaked = 2;
constexpr int kMaxLightPasses = 2;

struct LightPassPlan
{
    GfxStencilStateDesc stencil;
    int stencilRef = 0;
    int cullMode = kCullBack;
    int8_t depthFunc = kCompareLessEqual;
    // The second pass of a baked light reads the other fade assignment.
    bool secondBakedPass = false;
};

struct LightDrawPlan
{
    int bakeMode = kLightBakeRealtime;
    bool asQuad = false;
    bool markVolume = false;
    // The layer bits of the layers the light leaves out.
    uint8_t layerMask = 0;
    int passCount = 1;
    LightPassPlan passes[kMaxLightPasses];
};

// A spot or point light whose volume mesh is missing is drawn as its
// screen quad, unmarked.
LightDrawPlan PlanLightDraw(const VisibleLight& light, const LayerStencilMap& map, bool volumeMeshMissing = false);

// The stage's state with the stencil test off.
GfxStencilStateDesc NoStencilDesc();
// The base passes' state: every bit but the volume bit replaced.
GfxStencilStateDesc BasePassStencilDesc();
// Marks the volume bit where the visible surface lies inside the volume.
GfxStencilStateDesc VolumeMarkingStencilDesc(uint8_t layerMask);
// The reference the marking draw tests and writes with.
int VolumeMarkingStencilRef(uint8_t layerMask);

// The order the stage draws the set's lights in: the on-screen lights but
// the main one, in set order, then the main light whatever its screen
// state. Writes at most `capacity` indices and returns the count.
int CollectLightDrawOrder(const VisibleLightSet& lights, int* indices, int capacity);

// A light's shadow type at the quality level: hard when the level allows
// only hard shadows.
int LightingStageShadowType(int qualityShadows, int lightShadowType);

// "moxel_LightmapFade" and "_LightShadowData" of one light pass.
struct LightPassFades
{
    Vector4f lightmapFade;
    Vector4f shadowData;
};
LightPassFades ComputeLightPassFades(const Vector4f& fade, float shadowStrength, bool secondBakedPass);
