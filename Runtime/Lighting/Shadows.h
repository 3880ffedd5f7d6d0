// What the render loops ask of shadows: the shadow keywords of a pass
// context, whether soft shadows may be drawn, the fade of shadows towards
// the shadow distance and the cascade values the receivers read.
#pragma once

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Numerics/Vector4.h"

class Camera;
class RenderTexture;
struct AABB;
struct Matrix4x4f;
struct MinMaxAABB;
struct ShadowCullInfo;
struct ShaderKeywordSet;
struct ShaderPassContext;
struct VisibleLight;

// The shadow types of a light.
constexpr int kShadowTypeHard = 1;
constexpr int kShadowTypeSoft = 2;
// The quality level's shadow projections: cascades fit to the receivers,
// or to spheres that stay put while the camera turns.
constexpr int kShadowProjectionCloseFit = 0;
constexpr int kShadowProjectionStableFit = 1;

// Clears the eight shadow keywords and sets "SHADOWS_OFF".
void SetShadowsOff(ShaderKeywordSet& keywords);
// The keywords of a light whose shadows a pass receives.
void SetShadowKeywords(ShaderKeywordSet& keywords, int lightType, int shadowType, bool screenSpace, bool softAllowed);

// The device renders shadow maps (render textures, cube render textures,
// native shadow maps, non-power-of-two render textures) and the quality
// level has shadows; with the flag, also a positive shadow distance.
bool AreShadowsPossible(bool requirePositiveDistance);
// Soft shadows: not on OpenGL ES 2, the quality level's shadows above 1 and
// a positive shadow distance.
bool AreSoftShadowsAllowed();

struct ShadowFadeValues
{
    // Where the fade is measured from, and 1 in w when that is the
    // cascades' culling sphere.
    Vector4f centerAndType{0.0f, 0.0f, 0.0f, 0.0f};
    float shadowDistance = 0.0f;
    float fadeDistance = 0.0f;
};
ShadowFadeValues GetShadowFadeValues(const Camera& camera);
// (1 - strength, far / distance, fade scale, fade offset): shadows fade
// out over the last fifth of the shadow distance before the fade distance.
Vector4f ComputeShadowFadeVector(const Camera& camera, float strength, float shadowDistance, float fadeDistance);

// The receivers' cascade values: the world-to-shadow matrices 1-3, the
// split distances, spheres and radii, the cascade scales and
// "SHADOWS_SINGLE_CASCADE" for a single cascade.
void SetCascadeShaderValues(const Matrix4x4f worldToShadow[kMaxShadowCascades], const ShadowCullInfo& info,
                            ShaderPassContext& context);
