// What the render loops ask of shadows: the shadow keywords of a pass
// context, whether soft shadows may be drawn, the fade of shadows towards
// the shadow distance, the shadow-range test of receivers, and the shadow
// map of a light for a set of receivers. No shadow maps are drawn: every
// request answers none, which the loops treat as a light that casts no
// shadows in this render.
#pragma once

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
// The quality level's shadow projection that fits cascades into spheres.
constexpr int kShadowProjectionStableFit = 1;

// Clears the eight shadow keywords and sets "SHADOWS_OFF".
void SetShadowsOff(ShaderKeywordSet& keywords);
// The keywords of a light whose shadows a pass receives.
void SetShadowKeywords(ShaderKeywordSet& keywords, int lightType, int shadowType, bool screenSpace, bool softAllowed);

// Shadows need a positive shadow distance on the current quality level.
bool AreShadowsPossible();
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

// The light's shadow map for the receivers, with its world-to-shadow
// matrices (four cascades); the caller returns it to the temporary pool.
RenderTexture* RenderShadowMap(const ShadowCullInfo& info, const VisibleLight& light, const MinMaxAABB& receivers,
                               ShaderPassContext& context, Matrix4x4f worldToShadow[4]);
