// Drawing the casters of one shadow map tile, cube face or spot view: the
// caster passes sorted by a 64-bit key (one-sided before two-sided, then by
// material state, mesh and depth) and submitted through a batch renderer
// with the per-caster state shadow rendering needs.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Lighting/ShadowCascades.h"

class Material;
class Shader;

// One shadow-caster pass of a caster: the renderer's subset, the subshader
// and shader whose caster pass draws it, and the material.
struct ShadowCasterPass
{
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

using ShadowCasterList = std::vector<ShadowCaster>;
using ShadowCasterPassList = std::vector<ShadowCasterPass>;

// One caster pass in the sort array: its key, caster and pass.
struct ShadowDrawItem
{
    uint64_t key;
    int32_t caster;
    int64_t pass;
};
// Orders the items by ascending key; equal keys in no defined order.
void SortShadowDrawItems(ShadowDrawItem* items, int count);

// The depth field of a caster's key: z / w of the bounds centre under the
// world-to-clip matrix, 0 below 0 (and for a w of 0 or a value that is not
// a number), 16383 above 1.
uint32_t ShadowCasterDepthKey(const Matrix4x4f& worldToClip, const Vector3f& center);
// The whole key of one caster pass.
uint64_t ShadowCasterSortKey(bool twoSided, uint32_t stateHash, uint32_t meshKey, uint32_t depthKey);
// Whether two LOD fades draw with the same state: the same sign, and for
// negative fades within 1e-6, else the same whole number of sixteenths.
bool SameShadowLODFade(float a, float b);

// Draws every caster whose cascade mask has bit `index` set.
void RenderShadowCasters(int index, const ShadowCasterList& casters, const ShadowCasterPassList& passes,
                         const ShadowCullInfo& info, ShaderPassContext& context);
