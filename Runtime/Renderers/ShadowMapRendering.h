// The shadow map of one shadow-casting light for the camera being rendered:
// sized from the camera and the light, shrunk into the memory budget, taken
// from the temporary pool, filled with the light's visible casters (one
// tile per cascade for a directional light, six cube faces for a point
// light, one perspective view otherwise) and handed to the caller with its
// world-to-shadow matrices.
#pragma once

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Objects/AABB.h"

class RenderTexture;
struct DeviceCaps;
struct ShaderPassContext;

// The map's size and format before the memory budget.
struct ShadowMapShape
{
    int width = 0;
    int height = 0;
    // -1: the light casts no shadows on this device.
    int format = -1;
    bool cube = false;
};

// The width a light's map asks for (the square size; a two-cascade map is
// half as high), from the camera's pixel size and the light's screen size.
int CalculateShadowMapSize(const ShadowCullInfo& info, const VisibleLight& light, int lightType, int resolutionShift,
                           const DeviceCaps& caps);
// The format, cube flag and height for that width.
ShadowMapShape ChooseShadowMapShape(int lightType, int width, int cascadeCount, const DeviceCaps& caps);
// Halves the shape until its texture fits in 30 % of the video memory that
// textures and render textures do not use.
void FitShadowMapToMemoryBudget(ShadowMapShape& shape, const DeviceCaps& caps, int64_t usedTextureBytes);

// The light's shadow map for the receivers, or null when it casts none in
// this render (empty receivers, no caster, no usable format or size). The
// caller returns the texture to the temporary pool. The record's cascade
// values are set for the light.
RenderTexture* RenderShadowMap(ShadowCullInfo& info, CullResults& results, const VisibleLight& light,
                               const MinMaxAABB& receivers, ShaderPassContext& context,
                               Matrix4x4f worldToShadow[kMaxShadowCascades]);
