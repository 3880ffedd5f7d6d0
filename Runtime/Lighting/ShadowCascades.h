// Directional shadow cascades: the split of the shadowed view depth into one,
// two or four slices, the stable-fit culling sphere, each slice's light view
// and orthographic projection (close fit to the receivers or stable fit to a
// sphere, snapped to whole texels), and which casters reach which slice.
#pragma once

#include <cstdint>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/AABB.h"

// One cascade of a directional shadow map, for one shadow map render.
struct ShadowCascade
{
    bool valid = false;
    // Columns: the light's X, Y and Z axes and the light camera's position.
    Matrix4x4f lightMatrix;
    Matrix4x4f viewMatrix;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadow;
    Vector3f sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float sphereRadius = -1e9f;
    // The world size of one texel of the cascade's tile.
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    // The view-depth range of the slice and of the projection.
    float cascadeNear = 0.0f;
    float cascadeFar = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// One caster of a light's shadow map: its node, its world bounds, its
// shadow-caster passes [firstPass, endPass) of the light's pass list, the
// cascades (or the cube face) it is drawn into and its LOD fade.
struct ShadowCaster
{
    const RendererSceneNode* node = nullptr;
    const AABB* bounds = nullptr;
    int64_t firstPass = 0;
    int64_t endPass = 0;
    int32_t cascadeMask = 1;
    float lodFade = 0.0f;
};

// Clip space to texture space: 0.5 scale and 0.5 offset in x, y and z.
Matrix4x4f ShadowTextureScaleBias();

// The split distances (near and far the camera near plane and the shadow
// distance) and fractions of count cascades, from the quality level's
// cascade splits. Three cascades split as one.
void ComputeCascadeSplits(int count, float outDistances[kMaxShadowCascades + 1],
                          float outFractions[kMaxShadowCascades + 1], float nearDistance, float farDistance);
// How far along its view the stable fit moves the camera's culling sphere,
// as a fraction of the shadow distance.
float GetShadowSphereFactor(const Camera& camera);
// The stable fit's sphere about the shadowed view; false, with the outputs
// untouched, for any other projection.
bool ComputeShadowCullingSphere(const Camera& camera, Vector3f& inOutCenter, float& inOutRadius);

// What a cascade fit reads besides the camera's record.
struct CascadeFitInput
{
    // The casters' box (the receivers' when no caster met the test planes)
    // and the receivers' box.
    MinMaxAABB casterBounds;
    MinMaxAABB receiverBounds;
    // The light's world axes.
    Vector3f axisX = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f axisY = Vector3f(0.0f, 1.0f, 0.0f);
    Vector3f axisZ = Vector3f(0.0f, 0.0f, 1.0f);
    // One tile's size in texels.
    int tileWidth = 1;
    int tileHeight = 1;
    int projection = kShadowProjectionCloseFit;
};

// Fits the info's cascadeCount cascades; writes each cascade's
// world-to-shadow matrix into outWorldToShadow and its sphere into the info.
void FitCascades(ShadowCullInfo& info, const CascadeFitInput& input, ShadowCascade cascades[kMaxShadowCascades],
                 Matrix4x4f outWorldToShadow[kMaxShadowCascades]);

// Sets each caster's cascade mask to the cascades its bounds may reach.
void ComputeCascadeMasks(ShadowCaster* casters, int casterCount, const ShadowCascade cascades[kMaxShadowCascades],
                         int count, const Matrix4x4f& lightRotation, const Vector3f& lightForward,
                         const ShadowCullInfo& info, int projection);
