// Frustum corners and slices, slice spheres, the spot pyramid, polygon
// clipping, box clipping with exit points, projected bounds and the scratch
// limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Geometry/FrustumGeometry.h"

namespace
{
constexpr float kFrustumTolerance = 1e-4f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* label)
{
    EXPECT_NEAR(expected.x, actual.x, kFrustumTolerance) << label;
    EXPECT_NEAR(expected.y, actual.y, kFrustumTolerance) << label;
    EXPECT_NEAR(expected.z, actual.z, kFrustumTolerance) << label;
}

// A box frustum: near face at z = 0, far face at z = depth, half-sizes near and far.
void MakeFrustum(float nearHalf, float farHalf, float depth, Vector3f corners[8])
{
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k)
    {
        corners[k] = Vector3f(signs[k][0] * nearHalf, signs[k][1] * nearHalf, 0);
        corners[k + 4] = Vector3f(signs[k][0] * farHalf, signs[k][1] * farHalf, depth);
    }
}

bool IsInsideSphere(const Vector3f& p, const Vector3f& center, float radius)
{
    return Magnitude(p - center) <= radius * (1 + 1e-4f);
}

TEST(FrustumGeometry, CornersFollowTheClipCubeOrder)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Vector3f corners[8];
    CalculateFrustumCorners(identity, corners);
    const Vector3f expected[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], corners[i]) << i;

    Matrix4x4f flat = identity;
    for (int column = 0; column < 4; ++column)
        flat.Get(3, column) = 0;
    CalculateFrustumCorners(flat, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Vector3f(0, 0, 0), corners[i]) << i;
}

TEST(FrustumGeometry, CornersOfAPerspectiveFrustumLieOnItsPlanes)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    // The inverse of this projection, written out: x and y scale by 1, z and w swap roles.
    Matrix4x4f inverse;
    inverse.SetZero();
    inverse.Get(0, 0) = 1.0f / projection.Get(0, 0);
    inverse.Get(1, 1) = 1.0f / projection.Get(1, 1);
    inverse.Get(3, 2) = 1.0f / projection.Get(2, 3);
    inverse.Get(2, 3) = -1.0f;
    inverse.Get(3, 3) = projection.Get(2, 2) / projection.Get(2, 3);
    Vector3f corners[8];
    CalculateFrustumCorners(inverse, corners);
    ExpectNear(Vector3f(-1, -1, -1), corners[0], "near corner");
    ExpectNear(Vector3f(10, 10, -10), corners[6], "far corner");
}

TEST(FrustumGeometry, SliceCornersInterpolateNearToFar)
{
    Vector3f corners[8];
    MakeFrustum(1, 3, 4, corners);
    Vector3f slice[8];
    GetFrustumSliceCorners(corners, 0, 1, slice);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], slice[i]) << i;

    GetFrustumSliceCorners(corners, 0.5f, 0.5f, slice);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(slice[k], slice[k + 4]) << k;
        ExpectNear((corners[k] + corners[k + 4]) * 0.5f, slice[k], "middle");
    }
}

TEST(FrustumGeometry, SliceSphereChoosesTheDiagonalOrTheCircumsphere)
{
    // Wide and shallow: the far diagonal's sphere holds the near corners.
    Vector3f wide[8];
    MakeFrustum(1, 10, 1, wide);
    Vector3f center;
    float radius = 0;
    CalculateFrustumSliceBoundingSphere(wide, center, radius);
    ExpectNear((wide[5] + wide[7]) * 0.5f, center, "wide");
    EXPECT_NEAR(Magnitude(wide[5] - wide[7]) * 0.5f, radius, kFrustumTolerance);

    // Deep and narrow: neither diagonal holds the others; the circumsphere passes through all four.
    Vector3f deep[8];
    MakeFrustum(1, 2, 20, deep);
    CalculateFrustumSliceBoundingSphere(deep, center, radius);
    for (int index : {0, 3, 5, 7})
        EXPECT_NEAR(radius, Magnitude(deep[index] - center), 1e-3f) << index;
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(IsInsideSphere(deep[i], center, radius)) << i;
}

TEST(FrustumGeometry, CoplanarPointsGetAFiniteSphere)
{
    // A flat slice (a = b) of a rotated frustum: its corners 0, 3, 5 and 7
    // are coplanar, and the diagonal tests may fail by a rounding step.
    Vector3f corners[8];
    MakeFrustum(1, 3, 4, corners);
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(0.3f, -2.0f, 7.0f), Quaternionf(0.2f, 0.4f, 0.1f, 0.888819f));
    for (Vector3f& corner : corners)
        corner = rotation.MultiplyPoint3(corner);
    Vector3f slice[8];
    GetFrustumSliceCorners(corners, 0.3f, 0.3f, slice);
    const Vector3f used[4] = {slice[0], slice[3], slice[5], slice[7]};
    Vector3f center;
    float radius = 0;
    CalculateCircumsphere(used, center, radius);
    ASSERT_TRUE(std::isfinite(radius));
    ASSERT_TRUE(std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z));
    for (const Vector3f& p : used)
        EXPECT_TRUE(IsInsideSphere(p, center, radius));

    // Exactly coplanar: the sphere around the centroid reaching the farthest point.
    const Vector3f square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    CalculateCircumsphere(square, center, radius);
    ExpectNear(Vector3f(1, 1, 0), center, "square");
    EXPECT_NEAR(std::sqrt(2.0f), radius, kFrustumTolerance);
    const Vector3f line[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    CalculateCircumsphere(line, center, radius);
    ExpectNear(Vector3f(1.75f, 0, 0), center, "line");
    EXPECT_NEAR(2.25f, radius, kFrustumTolerance);
}

TEST(FrustumGeometry, CircumspherePassesThroughFourPoints)
{
    const Vector3f points[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3f center;
    float radius = 0;
    CalculateCircumsphere(points, center, radius);
    ExpectNear(Vector3f(0, 0, 0), center, "unit sphere");
    EXPECT_NEAR(1.0f, radius, kFrustumTolerance);
}

TEST(FrustumGeometry, SpotPyramidSpansTheRangeAlongZ)
{
    Matrix4x4f light;
    light.SetTranslate(Vector3f(1, 2, 3));
    Vector3f points[5];
    CalculateSpotLightPyramid(light, 4.0f, 2.0f, points);
    ExpectNear(Vector3f(1, 2, 3), points[0], "apex");
    ExpectNear(Vector3f(-1, 0, 7), points[1], "corner 1");
    ExpectNear(Vector3f(3, 0, 7), points[2], "corner 2");
    ExpectNear(Vector3f(3, 4, 7), points[3], "corner 3");
    ExpectNear(Vector3f(-1, 4, 7), points[4], "corner 4");
}

TEST(FrustumGeometry, PolygonClippingKeepsTheInnerSideAndRecordsCuts)
{
    const Vector3f square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const Plane keepLeft{{-1, 0, 0}, 1};
    Vector3f out[8];
    Vector3f cuts[4];
    int cutCount = 0;
    uint8_t count = 0;
    ASSERT_TRUE(ClipPolygonByPlane(4, square, keepLeft, out, count, cuts, cutCount, 4));
    ASSERT_EQ(4, count);
    ASSERT_EQ(2, cutCount);
    for (int i = 0; i < count; ++i)
        EXPECT_LE(out[i].x, 1.0f + kFrustumTolerance) << i;
    EXPECT_NEAR(1.0f, cuts[0].x, kFrustumTolerance);
    EXPECT_NEAR(1.0f, cuts[1].x, kFrustumTolerance);

    // Two vertices are no polygon.
    count = 9;
    EXPECT_FALSE(ClipPolygonByPlane(2, square, keepLeft, out, count, cuts, cutCount, 4));
    EXPECT_EQ(0, count);

    // Wholly outside: nothing left.
    const Plane farAway{{1, 0, 0}, -5};
    EXPECT_FALSE(ClipPolygonByPlane(4, square, farAway, out, count, cuts, cutCount, 4));
    EXPECT_EQ(0, count);
}

TEST(FrustumGeometry, BoxClippingListsEveryVertexWithItsExit)
{
    Vector3f corners[8];
    MakeFrustum(1, 1, 2, corners);
    const MinMaxAABB box{{-5, -5, -5}, {5, 5, 5}};
    const Vector3f towardsLight(0, 0, 1);
    DynamicArray<Vector3f> points;
    ClipFrustumToBoxExtruded(corners, towardsLight, box, points);
    // Six quads, each vertex followed by where v - s * d leaves the box (z = -5).
    ASSERT_EQ(48u, points.size());
    for (size_t i = 0; i < points.size(); i += 2)
    {
        EXPECT_NEAR(-5.0f, points[i + 1].z, kFrustumTolerance) << i;
        EXPECT_EQ(points[i].x, points[i + 1].x) << i;
        EXPECT_EQ(points[i].y, points[i + 1].y) << i;
    }
    // Each of the six clip passes starts a polygon at the end of its first edge.
    EXPECT_EQ(corners[6 % 4], points[0]);

    DynamicArray<Vector3f> outside;
    const MinMaxAABB elsewhere{{20, 20, 20}, {30, 30, 30}};
    ClipFrustumToBoxExtruded(corners, towardsLight, elsewhere, outside);
    EXPECT_EQ(0u, outside.size());
}

TEST(FrustumGeometry, BoxClippingCutsAtTheBoxAndClosesTheVolume)
{
    Vector3f corners[8];
    MakeFrustum(1, 1, 4, corners);
    const MinMaxAABB box{{-5, -5, 2}, {5, 5, 5}};
    DynamicArray<Vector3f> points;
    ClipFrustumToBoxExtruded(corners, Vector3f(1, 0, 0), box, points);
    // The near face is gone, the far face stays, the four side quads are cut
    // at z = 2 and their eight cut points close the volume there. Each vertex
    // comes with its exit: the ray runs towards -x and leaves at x = -5.
    ASSERT_EQ(2u * (4u + 4u * 4u + 8u), points.size());
    int onCutPlane = 0;
    for (size_t i = 0; i < points.size(); i += 2)
    {
        EXPECT_GE(points[i].z, 2.0f - kFrustumTolerance) << i;
        EXPECT_NEAR(-5.0f, points[i + 1].x, kFrustumTolerance) << i;
        EXPECT_EQ(points[i].y, points[i + 1].y) << i;
        EXPECT_EQ(points[i].z, points[i + 1].z) << i;
        onCutPlane += std::fabs(points[i].z - 2.0f) < kFrustumTolerance ? 1 : 0;
    }
    EXPECT_EQ(16, onCutPlane);
}

TEST(FrustumGeometry, ProjectedBoundsOfAVolumeBehindThePlaneOnlyClamp)
{
    const Vector3f quad[4] = {{0, 0, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1}};
    const uint8_t counts[1] = {4};
    Matrix4x4f identity;
    identity.SetIdentity();

    const Plane front{{0, 0, 1}, 0};
    MinMaxAABB bounds{{-3, -3, -3}, {3, 3, 3}};
    CalculateClippedPolygonsProjectedBounds(quad, counts, 1, front, identity, bounds);
    EXPECT_EQ(Vector3f(-1, -1, -3), bounds.min);
    EXPECT_EQ(Vector3f(1, 1, 3), bounds.max);

    const Plane behind{{0, 0, -1}, 0};
    MinMaxAABB seen{{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
    CalculateClippedPolygonsProjectedBounds(quad, counts, 1, behind, identity, seen);
    EXPECT_EQ(Vector3f(0, 0, -1), seen.min);
    EXPECT_EQ(Vector3f(1, 1, -1), seen.max);
}

TEST(FrustumGeometry, PastTheLimitsMoreIsCoveredNeverLess)
{
    std::vector<Vector3f> triangles;
    std::vector<uint8_t> counts;
    for (int i = 0; i < kProjectedMaxPolygons + 1; ++i)
    {
        triangles.insert(triangles.end(), {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}});
        counts.push_back(3);
    }
    Matrix4x4f identity;
    identity.SetIdentity();
    const Plane everything{{0, 0, 1}, 10};
    MinMaxAABB bounds{{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
    CalculateClippedPolygonsProjectedBounds(triangles.data(), counts.data(), static_cast<int>(counts.size()),
                                            everything, identity, bounds);
    EXPECT_EQ(-1.0f, bounds.min.x);
    EXPECT_EQ(-1.0f, bounds.min.y);
    EXPECT_EQ(1.0f, bounds.max.x);
    EXPECT_EQ(1.0f, bounds.max.y);

    // Within the limits the same triangles give their own small box.
    MinMaxAABB small{{kInfinity, kInfinity, kInfinity}, {-kInfinity, -kInfinity, -kInfinity}};
    CalculateClippedPolygonsProjectedBounds(triangles.data(), counts.data(), 4, everything, identity, small);
    EXPECT_EQ(0.0f, small.min.x);
    EXPECT_NEAR(0.1f, small.max.x, kFrustumTolerance);
}
}  // namespace
