// GILightInputs: which scene lights realtime GI uses, the content hash by
// which the GI scene manager notices that one changed, the conversion of
// a light into the kit's input-light record, and the content hash of the
// environment (ambient settings and skybox). Hashes are SpookyHash chains
// ending in kGIHashTail; positions and directions are quantised to about a
// thousandth of a unit so that tiny moves do not count as changes.
#pragma once

#include <cstdint>

#include "Platform/GIKit/InputLight.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Support/Hash128.h"

class Light;
class Material;
class RenderSettings;

constexpr uint32_t kGIHashTail = 201503250u;
// Area lights take part as baked-only lights.
constexpr int32_t kGIAreaLightLightmappingMode = 2;
// The spot's unattenuated core: its half-angle tangent scaled by this.
constexpr float kGIInnerSpotTangentScale = 0.71875f;

// The light's lightmapping mode as GI sees it.
int32_t GetGILightmappingMode(const Light& light);

// Appends, in the light manager's order, every scene light (not an asset)
// that is enabled, active in the hierarchy and whose GI lightmapping mode m
// has (m AND mask) = m; returns how many it appended.
size_t CollectGILights(int32_t mask, DynamicArray<Light*>& lights);

// v × 1000 + 0.5 truncated toward zero, through a clamped conversion: NaN is
// 0, values past the int32 range are its limits.
int32_t QuantiseGIValue(float value);

Hash128 ComputeLightHash(Light& light);

// The sRGB curve below 1 and a 2.2 power from 1 on.
float ToLinear(float value);

// Made with the kit's defaults and the engine's attenuation on first use,
// kept for the life of the program.
const Enlighten::InputLightFalloffTable& GetSharedFalloffTable();
// The distances, normalised to the range, of falloff-table entries 2-14.
constexpr int kGIFalloffDistanceCount = 13;
extern const float kGIFalloffDistances[kGIFalloffDistanceCount];

// Fills the light's fields of the record. False (only the type written) for
// a type the kit lacks, a bounce intensity of 0, or a colour, intensity,
// range or angle that is not finite: such a light stays out of the kit.
bool ConvertLight(Light& light, Enlighten::InputLight& record);

// The saved properties (sorted by content, so their order does not count),
// the lightmap flags and the keywords; 0 for no material.
Hash128 ComputeGIMaterialHash(const Material* material);
// The material's hash continued with the quantised direction the sun
// shines in: (0, 0, -1) turned by the sun's rotation, unturned without one.
Hash128 ComputeGISkyboxHash(const Material* skybox, Light* sun);
// The environment's hash under the render settings; 0 when it lights
// nothing. The colour space (1 linear, else gamma; -1, unknown, as gamma)
// counts in skybox and trilight modes only.
Hash128 ComputeEnvironmentHash(const RenderSettings& settings, int32_t colorSpace);
// The same for the active render settings and the engine's colour space;
// 0 without render settings.
Hash128 ComputeEnvironmentHash();
// Where the engine's colour space comes from; without one it counts as gamma.
void SetGIColorSpaceQuery(int32_t (*query)());
