/*
 * Turns a directional light's shadowed view into orthographic light views, one per cascade, and
 * decides which casters each one draws. FitCascades takes the split fractions from the
 * ShadowCullInfo, cuts the camera frustum into slices, bounds each slice along the light's axes
 * and stores matrices, depth ranges and spheres. ComputeCascadeMasks has to run after it, because
 * it reads those depth ranges, the valid flags and the spheres in the info. The culling sphere and
 * the stable fit share one sphere factor, so both describe the same sphere.
 */
#include "Runtime/Lighting/ShadowCascades.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Geometry/FrustumGeometry.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Numerics/MatrixInversion.h"

namespace
{
constexpr float kSphereForwardFactor = 0.4f;
// Squared radius for a cascade without a sphere. Its root is 1e9, so the sphere about the origin
// covers anything within that distance.
constexpr float kUnfittedSphereRadiusSquared = 1e18f;
constexpr float kMinimumDepthSpan = 1e-5f;
// Widening of each tile of a multi-cascade map, in texels, so that filters
// reading across a tile's edge stay inside the tile's own cascade.
constexpr float kCascadeBorderTexels = 10.0f;

const QualitySetting* CurrentShadowLevel()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrentLevel() : nullptr;
}

// ShadowCascade gives its matrices no initial value, so they are set here after the assignment has
// restored the other fields. An unfitted cascade hands on this world-to-shadow matrix.
void ResetCascade(ShadowCascade& cascade)
{
    cascade = ShadowCascade();
    cascade.lightMatrix.SetIdentity();
    cascade.viewMatrix.SetIdentity();
    cascade.projection.SetIdentity();
    cascade.viewProjection.SetIdentity();
    cascade.worldToShadow = ShadowTextureScaleBias();
}

MinMaxAABB UnionOf(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return MinMaxAABB{Vector3f(std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)),
                      Vector3f(std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z))};
}

// Starts inverted, so the first Add sets both ends. Before that Mid is not a number, so a range
// needs at least one value; FitCascades leaves a cascade unfitted when it has no points.
struct AxisRange
{
    float min = INFINITY;
    float max = -INFINITY;
    void Add(float value)
    {
        min = std::min(min, value);
        max = std::max(max, value);
    }
    float Mid() const { return 0.5f * (min + max); }
    float Size() const { return max - min; }
};
}  // namespace

Matrix4x4f ShadowTextureScaleBias()
{
    Matrix4x4f m;
    m.SetIdentity();
    for (int axis = 0; axis < 3; ++axis)
    {
        m.Get(axis, axis) = 0.5f;
        m.Get(axis, 3) = 0.5f;
    }
    return m;
}

// Fractions are cumulative positions between near and far, not slice widths. With the default four
// splits, near 0.3 and far 150, the inner distances are 149.7 / 15 + 0.3 = 10.28, then 30.24 and
// 70.16. Entries past index count are left as they were.
void ComputeCascadeSplits(int count, float outDistances[kMaxShadowCascades + 1],
                          float outFractions[kMaxShadowCascades + 1], float nearDistance, float farDistance)
{
    MOXEL_ASSERT(count >= 1 && count <= kMaxShadowCascades);
    outDistances[0] = nearDistance;
    outDistances[count] = farDistance;
    outFractions[0] = 0.0f;
    outFractions[count] = 1.0f;
    const QualitySetting* level = CurrentShadowLevel();
    if (count == 4)
    {
        const Vector3f split =
            level != nullptr ? level->shadowCascade4Split : Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
        outFractions[1] = split.x;
        outFractions[2] = split.y;
        outFractions[3] = split.z;
    }
    else if (count == 2)
        outFractions[1] = level != nullptr ? level->shadowCascade2Split : 1.0f / 3.0f;
    else if (count == 3)
    {
        // Three cascades draw one tile; it covers the whole shadow distance
        // rather than whatever the previous light left in the record.
        outFractions[1] = outFractions[2] = 1.0f;
    }
    for (int i = 1; i < count; ++i)
        outDistances[i] = (farDistance - nearDistance) * outFractions[i] + nearDistance;
}

// At 60 degrees the factor is 0.4 * (1 - 60 / 180) = 0.267. The clamp keeps it between 0 and 0.4,
// so the sphere's radius is at least 0.6 of the shadow distance.
float GetShadowSphereFactor(const Camera& camera)
{
    if (camera.GetOrthographic())
        return kSphereForwardFactor;
    return kSphereForwardFactor * std::clamp(1.0f - camera.GetFov() / 180.0f, 0.0f, 1.0f);
}

bool ComputeShadowCullingSphere(const Camera& camera, Vector3f& inOutCenter, float& inOutRadius)
{
    const QualitySetting* level = CurrentShadowLevel();
    if (level == nullptr || level->shadowProjection != kShadowProjectionStableFit)
        return false;
    const float distance = camera.GetShadowDistance();
    const float factor = GetShadowSphereFactor(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    Vector3f forward = -cameraToWorld.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const float length = Magnitude(forward);
    forward = length > 0.0f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
    // Offset and radius add up to the shadow distance, so the sphere touches that distance
    // straight ahead. With distance 100 and factor 0.267 the centre lies 26.7 ahead, the radius is
    // 73.3 and the sphere reaches 46.6 behind the camera.
    inOutCenter = camera.GetPosition() + forward * (factor * distance);
    inOutRadius = (1.0f - factor) * distance;
    return true;
}

void FitCascades(ShadowCullInfo& info, const CascadeFitInput& input, ShadowCascade cascades[kMaxShadowCascades],
                 Matrix4x4f outWorldToShadow[kMaxShadowCascades])
{
    MOXEL_ASSERT(info.camera != nullptr && info.cascadeCount >= 1 && info.cascadeCount <= kMaxShadowCascades);
    const Camera& camera = *info.camera;
    const bool stable = input.projection == kShadowProjectionStableFit;
    const bool closeFit = input.projection == kShadowProjectionCloseFit;
    const int count = info.cascadeCount;
    const float n = info.nearPlane;
    const float farDistance = info.farPlane;
    const float shadowDistance = info.shadowDistance;
    const Vector3f& X = input.axisX;
    const Vector3f& Y = input.axisY;
    const Vector3f& Z = input.axisZ;

    const Vector3f fitCenter = (input.casterBounds.min + input.casterBounds.max) * 0.5f;
    const float fitRadius = Magnitude(input.casterBounds.max - input.casterBounds.min) * 0.5f;
    // Common origin for the measurements along X, Y and Z. The fit adds it back in mid, so with
    // orthonormal axes its choice does not shift the result.
    const Vector3f start = fitCenter - Z * (fitRadius * 1.2f);
    // The light depth range of everything that casts or receives.
    const MinMaxAABB both = UnionOf(input.casterBounds, input.receiverBounds);
    Vector3f boxCorners[8];
    GetMinMaxAABBCorners(both, boxCorners);
    AxisRange depth;
    for (const Vector3f& corner : boxCorners)
        depth.Add(Dot(corner - start, Z));
    const float zMid = depth.Mid();
    const float zHalf = 0.5f * depth.Size();

    Matrix4x4f inverseProjection;
    float reach = 1.0f;
    if (stable)
    {
        Matrix4x4f projection;
        camera.GetProjectionMatrixForNearFar(projection, n, farDistance);
        if (!InvertMatrix4x4Full(projection, inverseProjection))
            inverseProjection.SetIdentity();
        const float q[4] = {inverseProjection.Get(0, 0) + inverseProjection.Get(0, 1) + inverseProjection.Get(0, 2) +
                                inverseProjection.Get(0, 3),
                            inverseProjection.Get(1, 0) + inverseProjection.Get(1, 1) + inverseProjection.Get(1, 2) +
                                inverseProjection.Get(1, 3),
                            inverseProjection.Get(2, 0) + inverseProjection.Get(2, 1) + inverseProjection.Get(2, 2) +
                                inverseProjection.Get(2, 3),
                            inverseProjection.Get(3, 0) + inverseProjection.Get(3, 1) + inverseProjection.Get(3, 2) +
                                inverseProjection.Get(3, 3)};
        Vector3f corner(0.0f, 0.0f, 0.0f);
        if (std::fabs(q[3]) > 1e-7f)
            corner = Vector3f(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
        const float b = GetShadowSphereFactor(camera);
        const float ratio = Magnitude(corner) / farDistance;
        const float k2 = ratio * ratio;
        // The ray through the frustum's far corner leaves the culling sphere at a smaller depth
        // than the view axis does. reach is that depth as a fraction of the shadow distance, the
        // larger root of k2 * t * t - 2 * b * t + b * b - (1 - b) * (1 - b) = 0. A square 90
        // degree view has b = 0.2 and k2 = 3, giving (0.2 + sqrt(1.84)) / 3 = 0.52.
        if (k2 > 0.0f)
            reach = (b + std::sqrt(std::max(0.0f, b * b + k2 * (1.0f - b) * (1.0f - b) - k2 * b * b))) / k2;
    }
    // The shadowed depth as a fraction of near to far: near 1, far 101, shadow distance 51 and
    // reach 1 give 50 / 100 = 0.5. It is zero or less when the shadowed depth ends at or before
    // the near plane, and then no cascade is fitted.
    const float span = (shadowDistance * reach - n) / (farDistance - n);

    Vector3f frustum[kFrustumCornerCount];
    // Stable fit works in view space, so that its spheres depend on the
    // slice alone and not on where the camera turns.
    CalculateFrustumCorners(stable ? inverseProjection : info.cullingClipToWorld, frustum);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Matrix4x4f scaleBias = ShadowTextureScaleBias();
    const float tileWidth = static_cast<float>(input.tileWidth);
    const float tileHeight = static_cast<float>(input.tileHeight);

    for (int k = 0; k < count; ++k)
    {
        ShadowCascade& cascade = cascades[k];
        ResetCascade(cascade);
        bool hasSphere = false;
        if (span > kMinimumDepthSpan)
        {
            Vector3f slice[kFrustumCornerCount];
            // Split fractions cover the shadowed depth, while the corners span the full near to
            // far. A span of 0.5 turns the split from 0.2 to 0.4667 into 0.1 to 0.233.
            const float nearFraction = span * info.splitFractions[k];
            const float farFraction = span * info.splitFractions[k + 1];
            GetFrustumSliceCorners(frustum, nearFraction, farFraction, slice);
            cascade.cascadeNear = n + (farDistance - n) * nearFraction;
            cascade.cascadeFar = n + (farDistance - n) * farFraction;

            AxisRange rangeX, rangeY;
            bool fitted = true;
            if (stable)
            {
                Vector3f center;
                float radius = 0.0f;
                CalculateFrustumSliceBoundingSphere(slice, center, radius);
                // View-space z is negative ahead of the camera, hence fabs. The sphere can bulge
                // past the slice, so the depth range ends at its deepest point, capped at the
                // shadow distance.
                cascade.cascadeFar = std::min(shadowDistance, std::fabs(center.z) + radius);
                const Vector3f worldCenter = cameraToWorld.MultiplyPoint3(center);
                cascade.sphereCenter = worldCenter;
                cascade.sphereRadius = radius;
                hasSphere = true;
                const float cx = Dot(worldCenter - start, X);
                const float cy = Dot(worldCenter - start, Y);
                rangeX.Add(cx - radius);
                rangeX.Add(cx + radius);
                rangeY.Add(cy - radius);
                rangeY.Add(cy + radius);
            }
            else if (closeFit)
            {
                DynamicArray<Vector3f> points{kMemTempAllocId};
                ClipFrustumToBoxExtruded(slice, Z, input.receiverBounds, points);
                // Without points there is no range to fit. The cascade stays invalid and keeps its
                // reset world-to-shadow matrix; only its projection changes.
                if (points.empty())
                {
                    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
                    fitted = false;
                }
                for (const Vector3f& point : points)
                {
                    rangeX.Add(Dot(point - start, X));
                    rangeY.Add(Dot(point - start, Y));
                }
            }
            else
            {
                for (const Vector3f& point : slice)
                {
                    rangeX.Add(Dot(point - start, X));
                    rangeY.Add(Dot(point - start, Y));
                }
            }

            if (fitted)
            {
                float width = rangeX.Size();
                float height = rangeY.Size();
                if (count > 1)
                {
                    // A width of 100 on a tile of 1000 texels becomes 101. Texel sizes are taken
                    // after this step, because the projection spans the widened size and snapping
                    // must use its texels.
                    width += width / tileWidth * kCascadeBorderTexels;
                    height += height / tileHeight * kCascadeBorderTexels;
                }
                cascade.texelWidth = width / tileWidth;
                cascade.texelHeight = height / tileHeight;
                const Vector3f mid = start + X * rangeX.Mid() + Y * rangeY.Mid() + Z * zMid;
                // Snapping to whole texels keeps a still world point on its
                // texel while the camera moves.
                const double snapX =
                    cascade.texelWidth > 0.0f ? std::fmod(static_cast<double>(Dot(mid, X)), cascade.texelWidth) : 0.0;
                // fmod keeps the sign of its first argument, so taking the remainder off moves the
                // centre towards zero onto a multiple of the texel size: 10.37 with a texel of
                // 0.25 lands on 10.25. A zero size would give not a number, hence the test.
                const double snapY =
                    cascade.texelHeight > 0.0f ? std::fmod(static_cast<double>(Dot(mid, Y)), cascade.texelHeight) : 0.0;
                const Vector3f position =
                    mid - X * static_cast<float>(snapX) - Y * static_cast<float>(snapY) - Z * (zHalf * 1.1f);
                // The light camera sits 1.1 half-depths before the middle, so the boxes fill 0.1
                // to 2.1 half-depths. With zHalf 50 they lie between 5 and 105, inside planes at 5
                // and 110.
                cascade.projectionNear = zHalf * 0.1f;
                cascade.projectionFar = zHalf * 2.2f;
                cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f,
                                            cascade.projectionNear, cascade.projectionFar);
                cascade.lightMatrix.SetBasisAndTranslation(position, X, Y, Z);
                Matrix4x4f viewToWorld;
                // View space looks down -Z, so the light's Z is negated here, while lightMatrix
                // keeps it unchanged.
                viewToWorld.SetBasisAndTranslation(position, X, Y, -Z);
                if (!InvertMatrix4x4Affine(viewToWorld, cascade.viewMatrix))
                    cascade.viewMatrix.SetIdentity();
                cascade.viewProjection = cascade.projection * cascade.viewMatrix;
                cascade.worldToShadow = scaleBias * cascade.viewProjection;
                cascade.valid = true;
            }
        }
        outWorldToShadow[k] = cascade.worldToShadow;
        const float radiusSquared =
            hasSphere ? cascade.sphereRadius * cascade.sphereRadius : kUnfittedSphereRadiusSquared;
        const Vector3f center = hasSphere ? cascade.sphereCenter : Vector3f(0.0f, 0.0f, 0.0f);
        info.cascadeSpheres[k] = Vector4f(center.x, center.y, center.z, radiusSquared);
    }
}

void ComputeCascadeMasks(ShadowCaster* casters, int casterCount, const ShadowCascade cascades[kMaxShadowCascades],
                         int count, const Matrix4x4f& lightRotation, const Vector3f& lightForward,
                         const ShadowCullInfo& info, int projection)
{
    MOXEL_ASSERT(count >= 1 && count <= kMaxShadowCascades);
    const bool stable = projection == kShadowProjectionStableFit;
    // The masks are left as they are; a ShadowCaster starts with mask 1, which already selects the
    // only cascade.
    if (!stable && count == 1)
        return;
    ShadowCasterPlanes planeSets[kMaxShadowCascades];
    if (count > 1)
    {
        for (int i = 0; i < count; ++i)
        {
            Plane frustum[kFrustumPlaneCount];
            std::copy(info.shadowCullPlanes, info.shadowCullPlanes + kFrustumPlaneCount, frustum);
            // Points inside a plane give a value of zero or more. With viewOffset 10 and a slice
            // from 5 to 20 the distances are -15 and 30, so view-axis projections of 15 and 30 lie
            // on the planes.
            const float viewOffset = Dot(info.viewDirection, info.position);
            frustum[kFrustumPlaneNear].distance = -(viewOffset + cascades[i].cascadeNear);
            frustum[kFrustumPlaneFar].distance = viewOffset + cascades[i].cascadeFar;
            // The sides, the first near plane and the last far plane bound the shadowed view as a
            // whole, so only the limits between neighbouring cascades are built. With two
            // cascades, the first is limited at its far side and the second at its near side.
            bool skip[kFrustumPlaneCount] = {true, true, true, true, i == 0, i == count - 1};
            CalculateShadowCasterCullingPlanes(
                info.orthographic, frustum, info.cullingClipToWorld, info.position, kLightDirectional, lightForward,
                skip, cascades[i].cascadeNear / info.nearPlane, cascades[i].cascadeFar / info.farPlane, planeSets[i]);
        }
    }
    // The light's X and Y axes.
    const Vector3f rowX(lightRotation.Get(0, 0), lightRotation.Get(1, 0), lightRotation.Get(2, 0));
    const Vector3f rowY(lightRotation.Get(0, 1), lightRotation.Get(1, 1), lightRotation.Get(2, 1));
    for (int c = 0; c < casterCount; ++c)
    {
        ShadowCaster& caster = casters[c];
        const AABB& bounds = *caster.bounds;
        // One bit per cascade, so four give 15. The tests below only clear bits, which means an
        // invalid cascade keeps its bit.
        caster.cascadeMask = (1 << count) - 1;
        for (int i = 0; i < count; ++i)
        {
            if (!cascades[i].valid)
                continue;
            if (stable)
            {
                const Vector4f& sphere = info.cascadeSpheres[i];
                const Vector3f sphereCenter(sphere.x, sphere.y, sphere.z);
                // Only the offset across the light counts, since a caster can lie anywhere along
                // its direction. Extents (1, 2, 2) give radius 3 and a w of 100 gives 10, so reach
                // is 13; offsets 12 and 6 give 180 against 169 and drop the cascade.
                const float dx = Dot(bounds.center, rowX) - Dot(sphereCenter, rowX);
                const float dy = Dot(bounds.center, rowY) - Dot(sphereCenter, rowY);
                const float reach = Magnitude(bounds.extents) + std::sqrt(std::max(0.0f, sphere.w));
                if (dx * dx + dy * dy > reach * reach)
                    caster.cascadeMask &= ~(1 << i);
            }
            if (count > 1 && (caster.cascadeMask & (1 << i)) != 0 &&
                !IntersectAABBPlaneBounds(bounds, planeSets[i].planes, planeSets[i].count))
                caster.cascadeMask &= ~(1 << i);
        }
    }
}
