// The camera record of the light and shadow culling, filled once per cull.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Lighting/ShadowCascades.h"
#include "Runtime/Numerics/MatrixInversion.h"

namespace
{
// A projection is a plain perspective when every far corner lies on the ray
// from the camera through its near corner, within this share of the edge.
constexpr float kPlainPerspectiveTolerance = 0.1f;
// Below this length the view axis is stored as a zero vector instead of being divided by a
// near-zero number.
constexpr float kMinimumAxisLength = 1e-5f;
// Starting radius handed to the sphere computation. Its square, 1e30, still fits a float, whereas
// a start of 1e20 would square to infinity.
constexpr float kNoCullSphereRadius = 1e15f;

// Takes a clip-space point back to world space, including the divide by w. A w of almost zero
// gives the origin, so callers never see infinities or NaN from the division.
Vector3f ClipToWorld(const Matrix4x4f& m, const Vector3f& clip)
{
    const float x = m.Get(0, 0) * clip.x + m.Get(0, 1) * clip.y + m.Get(0, 2) * clip.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * clip.x + m.Get(1, 1) * clip.y + m.Get(1, 2) * clip.z + m.Get(1, 3);
    const float z = m.Get(2, 0) * clip.x + m.Get(2, 1) * clip.y + m.Get(2, 2) * clip.z + m.Get(2, 3);
    const float w = m.Get(3, 0) * clip.x + m.Get(3, 1) * clip.y + m.Get(3, 2) * clip.z + m.Get(3, 3);
    return std::fabs(w) > 1e-7f ? Vector3f(x / w, y / w, z / w) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Measures how far each far corner lies from the line through the camera and the matching near
// corner, and compares that with the length of the edge between the two corners. With an edge of
// 100 units, a far corner 10 units off its ray still passes and one 11 units off fails. All four
// corner pairs have to pass.
bool IsPlainPerspective(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition)
{
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
        {
            const Vector3f nearCorner = ClipToWorld(clipToWorld, Vector3f(x, y, -1.0f));
            const Vector3f farCorner = ClipToWorld(clipToWorld, Vector3f(x, y, 1.0f));
            const Vector3f ray = nearCorner - cameraPosition;
            const float rayLength = Magnitude(ray);
            const float edge = Magnitude(farCorner - nearCorner);
            // A near corner on the camera itself has no ray direction, so this has to come before
            // the division by rayLength.
            if (rayLength <= 0.0f)
                return false;
            const Vector3f toFar = farCorner - cameraPosition;
            const Vector3f direction = ray / rayLength;
            const float offRay = Magnitude(toFar - direction * Dot(toFar, direction));
            if (offRay > kPlainPerspectiveTolerance * edge)
                return false;
        }
    return true;
}
}  // namespace

void ShadowCullInfo::Build(const Camera& source, const SceneCullingParameters& parameters, Shader* replacement, int tag)
{
    camera = &source;
    const Matrix4x4f cameraToWorld = source.GetCameraToWorldMatrix();
    // The camera looks down its negative z axis, so the forward direction is the negated third
    // column. It is normalised because the plane distances below are only in world units for a
    // unit direction.
    viewDirection = -Vector3f(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float axisLength = Magnitude(viewDirection);
    viewDirection = axisLength < kMinimumAxisLength ? Vector3f(0.0f, 0.0f, 0.0f) : viewDirection / axisLength;
    position = source.GetPosition();
    nearPlane = source.GetNear();
    farPlane = source.GetFar();
    orthographic = source.GetOrthographic();
    worldToClip = source.GetWorldToClipMatrix();
    cullingWorldToClip = worldToClip;
    // A singular matrix leaves the identity here, so the corner test below works on defined
    // values.
    if (!InvertMatrix4x4Full(cullingWorldToClip, cullingClipToWorld))
        cullingClipToWorld.SetIdentity();
    // Only the culling matrices are replaced by a projection rebuilt from near and far;
    // worldToClip keeps the camera's own. The caster planes move perspective corners along rays
    // from the camera, which needs corners that lie on such rays. Orthographic edges are parallel
    // and are exempt.
    if (!orthographic && !IsPlainPerspective(cullingClipToWorld, position))
    {
        Matrix4x4f projection;
        source.GetProjectionMatrixForNearFar(projection, nearPlane, farPlane);
        cullingWorldToClip = projection * source.GetWorldToCameraMatrix();
        if (!InvertMatrix4x4Full(cullingWorldToClip, cullingClipToWorld))
            cullingClipToWorld.SetIdentity();
    }
    const Rectf pixels = source.GetCameraRect(true);
    pixelWidth = pixels.width;
    pixelHeight = pixels.height;
    std::copy(source.GetLayerCullDistances(), source.GetLayerCullDistances() + kCullingLayerCount, layerCullDistances);
    layerCullSpherical = source.GetLayerCullSpherical();
    // This is the camera's own offset along the view direction, the base of the distances below. A
    // camera at z = 10 looking along +z with a far plane of 100 gets 10 here and 110 for
    // farClipDistance.
    baseFarDistance = Dot(viewDirection, position);
    farClipDistance = baseFarDistance + farPlane;
    shadowDistance = source.GetShadowDistance();
    shadowDistanceOverFar = farPlane > 0.0f ? shadowDistance / farPlane : 0.0f;

    ExtractProjectionPlanes(cullingWorldToClip, shadowCullPlanes);
    // The extracted near and far planes are overwritten, so the volume ends at the shadow distance
    // and not at the far plane. With the camera at z = 10 looking along +z and a shadow distance
    // of 40, the far plane evaluates to zero at z = 50 and is positive in front of it.
    shadowCullPlanes[kFrustumPlaneNear] = Plane{viewDirection, -(baseFarDistance + nearPlane)};
    shadowCullPlanes[kFrustumPlaneFar] = Plane{-viewDirection, baseFarDistance + shadowDistance};
    std::copy(shadowCullPlanes, shadowCullPlanes + kFrustumPlaneCount, casterTestPlanes);

    Vector3f center(0.0f, 0.0f, 0.0f);
    float radius = kNoCullSphereRadius;
    hasShadowCullSphere = ComputeShadowCullingSphere(source, center, radius);
    shadowCullSphere = Sphere{center, radius};
    shadowCullRadiusSquared = radius * radius;

    // The camera and the parameters are kept by pointer, so both have to outlive the use of this
    // record.
    sceneCullParameters = &parameters;
    replacementShader = replacement;
    replacementTag = replacement != nullptr ? tag : -1;
}
