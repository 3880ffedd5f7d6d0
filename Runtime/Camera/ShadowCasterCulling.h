// The shadow-caster culling steps of a camera cull: for each shadow entry of
// a range, the renderers that may cast into that light's shadow map.
#pragma once

class CullResults;
struct SceneCullingParameters;

// The casters of shadow entries [0, count), those of the lights found
// before the local lights' visibility (the directional ones), culled with
// the occlusion data when the camera uses occlusion culling.
void CullShadowCastersWithOcclusion(int count, const SceneCullingParameters& parameters, CullResults& results);
// The casters of shadow entries [first, end), those of the on-screen local lights.
void CullShadowCastersOffscreen(int first, int end, const SceneCullingParameters& parameters, CullResults& results);
