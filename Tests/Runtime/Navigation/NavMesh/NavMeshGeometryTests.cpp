// The navigation geometry functions at the tolerances the queries rely on.
#include <gtest/gtest.h>

#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"

using namespace MoxelNav;

namespace
{
// The unit square in the mesh's winding.
constexpr float kSquare[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};

TEST(NavMeshGeometry, SegmentDistancesClampAndHandleZeroLength)
{
    // Seen from above, the segment runs from (0, 0) to (2, 0) and p sits at (1, 1), so its foot is
    // halfway and the squared distance is 1.
    const float a[] = {0, 0, 0}, b[] = {2, 5, 0}, p[] = {1, 9, 1};
    float t;
    EXPECT_FLOAT_EQ(1.0f, SegmentDistanceSq2D(p, a, b, t)) << "y is ignored";
    EXPECT_FLOAT_EQ(0.5f, t);
    // Unclamped, t would be 3 / 2 = 1.5; held at 1, the nearest point is b and the squared
    // distance is (3 - 2) squared.
    const float beyond[] = {3, 0, 0};
    EXPECT_FLOAT_EQ(1.0f, SegmentDistanceSq2D(beyond, a, b, t));
    EXPECT_FLOAT_EQ(1.0f, t);
    float t3;
    const float above[] = {0, 2, 0}, up[] = {0, 4, 0};
    EXPECT_FLOAT_EQ(0.0f, SegmentDistanceSq3D(above, a, up, t3));
    EXPECT_FLOAT_EQ(0.5f, t3);
    EXPECT_FLOAT_EQ(4.0f, SegmentDistanceSq3D(above, a, a, t3));
    EXPECT_EQ(0.0f, t3) << "a zero-length segment gives t = 0";
}

TEST(NavMeshGeometry, ClosestPointOnTriangleByRegion)
{
    // Legs of 2 along x and z. The point (2, 2) lies past the slanted edge x + z = 2, and its foot
    // there is (1, 1).
    const float a[] = {0, 0, 0}, b[] = {2, 0, 0}, c[] = {0, 0, 2};
    const struct
    {
        float p[3];
        float expected[3];
    } cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},            // vertex a
        {{3, 0, -1}, {2, 0, 0}},             // vertex b
        {{1, 0, -1}, {1, 0, 0}},             // edge ab
        {{2, 0, 2}, {1, 0, 1}},              // edge bc
        {{0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}},  // face
    };
    for (const auto& c0 : cases)
    {
        float closest[3];
        ClosestPointOnTriangle(c0.p, a, b, c, closest);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c0.expected[k], closest[k], 1e-6f) << c0.p[0] << "," << c0.p[2];
    }
}

TEST(NavMeshGeometry, HeightOnTriangleAcceptsTheMarginAndExtrapolates)
{
    // The plane through these vertices has height x + 2z, so the inside point gets 0.25 + 0.5 =
    // 0.75.
    const float a[] = {0, 0, 0}, b[] = {1, 1, 0}, c[] = {0, 2, 1};
    float h;
    const float inside[] = {0.25f, 0, 0.25f};
    EXPECT_TRUE(HeightOnTriangle(inside, a, b, c, h));
    EXPECT_NEAR(0.75f, h, 1e-6f);
    const float justOutside[] = {0.5f, 0, -0.00005f};
    EXPECT_TRUE(HeightOnTriangle(justOutside, a, b, c, h));
    // The tolerance is finer than the 0.0001 step, so a height clamped to the edge, 0.5, would
    // fail.
    EXPECT_NEAR(0.5f - 0.0001f, h, 1e-5f) << "the height is extrapolated";
    const float outside[] = {0.5f, 0, -0.01f};
    EXPECT_FALSE(HeightOnTriangle(outside, a, b, c, h));
}

TEST(NavMeshGeometry, SegmentPolygonClip)
{
    float tmin, tmax;
    int segMin, segMax;
    // The first segment is 1.5 long in x and enters at x = 0, after 1 / 1.5 of its length; the
    // second is 3 long and leaves at x = 1, after 2 / 3.
    const float from[] = {-1, 0, 0.5f}, inside[] = {0.5f, 0, 0.5f}, through[] = {2, 0, 0.5f};
    EXPECT_TRUE(SegmentPolygonClip2D(from, inside, kSquare, 4, tmin, tmax, segMin, segMax));
    EXPECT_EQ(-1, segMax) << "the end lies inside";
    EXPECT_NEAR(2.0f / 3.0f, tmin, 1e-6f);
    EXPECT_EQ(0, segMin) << "entered across the edge from vertex 0 to 1";
    EXPECT_TRUE(SegmentPolygonClip2D(from, through, kSquare, 4, tmin, tmax, segMin, segMax));
    EXPECT_NEAR(2.0f / 3.0f, tmax, 1e-6f);
    EXPECT_EQ(2, segMax);
    const float missA[] = {-1, 0, 2}, missB[] = {2, 0, 2};
    EXPECT_FALSE(SegmentPolygonClip2D(missA, missB, kSquare, 4, tmin, tmax, segMin, segMax));
}

TEST(NavMeshGeometry, PointInPolygonAndEdgeDistances)
{
    const float onEdge[] = {0, 0, 0.5f}, inside[] = {0.5f, 0, 0.5f}, outside[] = {-0.5f, 0, 0.5f};
    EXPECT_TRUE(PointInPolygon2D(onEdge, kSquare, 4));
    EXPECT_TRUE(PointInPolygon2D(inside, kSquare, 4));
    EXPECT_FALSE(PointInPolygon2D(outside, kSquare, 4));
    EXPECT_TRUE(PointInPolygon2D(outside, kSquare, 0)) << "an empty polygon holds every point";
    float d[4], t[4];
    EXPECT_TRUE(PolygonEdgeDistances2D(inside, kSquare, 4, d, t));
    EXPECT_FALSE(PolygonEdgeDistances2D(outside, kSquare, 4, d, t));
    // The two points mirror each other across edge 0, so the squared distance 0.5 * 0.5 and t =
    // 0.5 fit either call.
    EXPECT_FLOAT_EQ(0.25f, d[0]) << "edge 0 runs from vertex 0 to vertex 1";
    EXPECT_FLOAT_EQ(0.5f, t[0]);
}

TEST(NavMeshGeometry, PolygonsOverlapOnlyBeyondASharedEdge)
{
    // The first polygon starts where the square ends, at x = 1, and shares no area with it; the
    // second starts at 0.5 and shares a strip half a unit wide.
    const float beside[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float over[] = {0.5f, 0, 0, 0.5f, 0, 1, 2, 0, 1, 2, 0, 0};
    EXPECT_FALSE(PolygonsOverlap2D(kSquare, 4, beside, 4));
    EXPECT_TRUE(PolygonsOverlap2D(kSquare, 4, over, 4));
    float min, max;
    // The axis is not normalised and the result is not rescaled: the projections are x + z, from 0
    // at vertex 0 to 2 at vertex 2.
    const float axis[] = {1, 1};
    ProjectPolygonOnAxis(kSquare, 4, axis, min, max);
    EXPECT_FLOAT_EQ(0.0f, min);
    EXPECT_FLOAT_EQ(2.0f, max);
}

TEST(NavMeshGeometry, BoxCornersFollowTheBits)
{
    // With the centre equal to the half extents, corner 0 is the origin and corner 7, at index 7 *
    // 3 = 21, is twice the centre.
    const float center[] = {1, 2, 3}, half[] = {1, 2, 3};
    const float x[] = {1, 0, 0}, y[] = {0, 1, 0}, z[] = {0, 0, 1};
    float corners[24];
    BoxCorners(center, half, x, y, z, corners);
    EXPECT_FLOAT_EQ(0, corners[0]);
    EXPECT_FLOAT_EQ(0, corners[1]);
    EXPECT_FLOAT_EQ(0, corners[2]);
    EXPECT_FLOAT_EQ(2, corners[21]);
    EXPECT_FLOAT_EQ(4, corners[22]);
    EXPECT_FLOAT_EQ(6, corners[23]);
    EXPECT_FLOAT_EQ(2, corners[3]) << "corner 1 takes +x only";
    EXPECT_FLOAT_EQ(0, corners[4]);
}
}  // namespace
