// Obstacle footprints: hulls, box slices checked against the box itself,
// pushed outlines, overlap depths and capsule slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/ObstacleShapes.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/QuaternionMatrix.h"

namespace
{
// Footprints of boxes and capsules are compared with geometry worked out separately in the tests.
// A box goes from corners to slice points within a height band, then to a convex hull, an outline
// with pushed edges and an overlap depth; a capsule is cut to a circle or a segment. Hulls run in
// the direction for which Turn is positive, and the inside and outward formulas here depend on
// that order. In 2D points, y stands for the world's z.
DynamicArray<Vector2f> Points(std::initializer_list<Vector2f> values)
{
    DynamicArray<Vector2f> points;
    points = values;
    return points;
}

// Positive for a clockwise turn with x to the right and y up, the opposite sign of the usual cross
// product. For (0,0), (0,1), (1,1) it gives 1 * 1 - 0 * 1 = 1.
float Turn(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
}

// Checks each run of three neighbouring points, wrapping at the end: with four points, i = 3 takes
// 3, 0 and 1. The strict comparison also rejects repeated points and points in the middle of a
// straight edge.
void ExpectPositiveTurns(const DynamicArray<Vector2f>& hull)
{
    const size_t n = hull.size();
    for (size_t i = 0; i < n; ++i)
        EXPECT_GT(Turn(hull[i], hull[(i + 1) % n], hull[(i + 2) % n]), 0.0f) << i;
}

// Compares the signed distance from each edge line with the margin, positive being inside. For the
// edge (0,0) to (0,1) the point (0.5, 0.5) has distance 0.5. A positive margin shrinks the hull
// and a negative one grows it. The hull must not repeat a point, as the distance is divided by the
// edge length, and an empty hull would count every point as inside.
bool InsideHull(const DynamicArray<Vector2f>& hull, const Vector2f& p, float margin)
{
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const Vector2f& a = hull[i];
        const Vector2f& b = hull[(i + 1) % hull.size()];
        const Vector2f e = b - a;
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        // Positive turns put the inside where this cross product is positive.
        if ((e.y * (p.x - a.x) - e.x * (p.y - a.y)) / length < margin)
            return false;
    }
    return true;
}

// A box of half extents e at center, turned by rotation.
struct TestBox
{
    Vector3f center;
    Vector3f extents;
    Vector3f axes[3];
    Vector3f corners[8];

    TestBox(const Vector3f& c, const Vector3f& e, const Quaternionf& rotation) : center(c), extents(e)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(rotation, m);
        // The box's axes are the columns of the rotation matrix.
        for (int i = 0; i < 3; ++i)
            axes[i] = Vector3f(m.Get(0, i), m.Get(1, i), m.Get(2, i));
        float flat[24];
        // Passes each vector as the address of its x, so the three floats have to lie side by
        // side. The result is eight corners of three floats, 24 in all.
        MoxelNav::BoxCorners(&center.x, &extents.x, &axes[0].x, &axes[1].x, &axes[2].x, flat);
        for (int i = 0; i < 8; ++i)
            corners[i] = Vector3f(flat[i * 3], flat[i * 3 + 1], flat[i * 3 + 2]);
    }

    // Projects the offset from the centre onto each axis, which measures distance because the axes
    // have unit length. It does not use the corners, so it can serve as an independent check on
    // slices made from them.
    bool Contains(const Vector3f& p) const
    {
        const Vector3f d = p - center;
        return std::fabs(Dot(d, axes[0])) <= extents.x && std::fabs(Dot(d, axes[1])) <= extents.y &&
               std::fabs(Dot(d, axes[2])) <= extents.z;
    }
};

// The quaternions take half angles, so these are turns of 0.6 and 0.5 radians. Together they leave
// no box axis along a world axis.
Quaternionf TwoAxisRotation()
{
    const Quaternionf aboutY(0.0f, std::sin(0.3f), 0.0f, std::cos(0.3f));
    const Quaternionf aboutX(std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f));
    return aboutY * aboutX;
}
}  // namespace

TEST(ObstacleShapes, HullOfFewPointsAndOfACloud)
{
    DynamicArray<Vector2f> hull;
    ConvexHull2D(DynamicArray<Vector2f>(), hull);
    EXPECT_TRUE(hull.empty());
    ConvexHull2D(Points({Vector2f(1.0f, 2.0f)}), hull);
    EXPECT_TRUE(hull.empty());
    ConvexHull2D(Points({Vector2f(3.0f, 0.0f), Vector2f(1.0f, 2.0f)}), hull);
    ASSERT_EQ(2u, hull.size());
    // Two points come back ordered by x, not in the order given.
    EXPECT_EQ(Vector2f(1.0f, 2.0f), hull[0]);
    EXPECT_EQ(Vector2f(3.0f, 0.0f), hull[1]);

    // A square with an inner point, an edge midpoint and a repeated corner.
    const DynamicArray<Vector2f> cloud = Points({Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 2), Vector2f(0, 2),
                                                 Vector2f(1, 1), Vector2f(1, 0), Vector2f(2, 2)});
    // The hull still holds two points from the call before, so four afterwards shows that the
    // output is replaced and not added to.
    ConvexHull2D(cloud, hull);
    ASSERT_EQ(4u, hull.size());
    ExpectPositiveTurns(hull);
    for (const Vector2f corner : {Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 2), Vector2f(0, 2)})
        EXPECT_NE(hull.end(), std::find(hull.begin(), hull.end(), corner));
}

TEST(ObstacleShapes, WorldHalfExtentsOfTurnedShapes)
{
    // Centred at the origin, so the largest absolute corner coordinate is the half extent itself.
    const TestBox box(Vector3f(0, 0, 0), Vector3f(1.0f, 2.0f, 0.5f), TwoAxisRotation());
    const Vector3f h = BoxWorldHalfExtents(box.extents, box.axes[0], box.axes[1], box.axes[2]);
    float maxima[3] = {0, 0, 0};
    for (const Vector3f& c : box.corners)
    {
        maxima[0] = std::max(maxima[0], std::fabs(c.x));
        maxima[1] = std::max(maxima[1], std::fabs(c.y));
        maxima[2] = std::max(maxima[2], std::fabs(c.z));
    }
    EXPECT_NEAR(maxima[0], h.x, 1e-5f);
    EXPECT_NEAR(maxima[1], h.y, 1e-5f);
    EXPECT_NEAR(maxima[2], h.z, 1e-5f);

    // Radius 0.5 from the larger of x and z; inner half length 1.5.
    const Vector3f capsule(0.5f, 2.0f, 0.25f);
    float radius = 0.0f, halfLength = 0.0f;
    CapsuleRadiusAndHalfLength(capsule, radius, halfLength);
    EXPECT_FLOAT_EQ(0.5f, radius);
    EXPECT_FLOAT_EQ(1.5f, halfLength);
    const Vector3f tilted(0.6f, 0.8f, 0.0f);
    // Each half extent is the radius plus 1.5 times the size of the axis component: 0.5 + 0.9 =
    // 1.4, 0.5 + 1.2 = 1.7, and just 0.5 along z.
    const Vector3f ch = CapsuleWorldHalfExtents(capsule, Vector3f(1, 0, 0), tilted, Vector3f(0, 0, 1));
    EXPECT_FLOAT_EQ(0.5f + 1.5f * 0.6f, ch.x);
    EXPECT_FLOAT_EQ(0.5f + 1.5f * 0.8f, ch.y);
    EXPECT_FLOAT_EQ(0.5f, ch.z);
    // Half height 0.5 less radius 1 would be -0.5; the length stops at 0 and the capsule becomes a
    // sphere.
    CapsuleRadiusAndHalfLength(Vector3f(1.0f, 0.5f, 1.0f), radius, halfLength);
    EXPECT_FLOAT_EQ(0.0f, halfLength);
}

// The slice's hull holds exactly the xz points above which some height of
// the band lies inside the box.
TEST(ObstacleShapes, SliceOfABoxTurnedAboutTwoAxesIsItsShadowInTheBand)
{
    const TestBox box(Vector3f(1.0f, 1.0f, -2.0f), Vector3f(1.0f, 0.8f, 0.6f), TwoAxisRotation());
    struct Band
    {
        float low, high;
    };
    // A thin band near the box's centre, one that covers the whole box, and one below its centre.
    for (const Band band : {Band{0.9f, 1.3f}, Band{-5.0f, 5.0f}, Band{0.0f, 0.4f}})
    {
        DynamicArray<Vector2f> points, hull;
        BoxSlicePoints(box.corners, 8, band.low, band.high, points);
        ConvexHull2D(points, hull);
        // Must hold before InsideHull is used, which needs a real polygon.
        ASSERT_GT(hull.size(), 2u) << band.low;
        ExpectPositiveTurns(hull);
        for (float x = -1.5f; x <= 3.5f; x += 0.1f)
            for (float z = -4.5f; z <= 0.5f; z += 0.1f)
            {
                bool overBox = false;
                // Tries up to 401 heights in the band and stops at the first one inside the box.
                for (int step = 0; step <= 400 && !overBox; ++step)
                {
                    const float y = band.low + (band.high - band.low) * step / 400.0f;
                    overBox = box.Contains(Vector3f(x, y, z));
                }
                const Vector2f p(x, z);
                // The heights are sampled, up to 0.025 apart, so a point close to the outline
                // could be judged wrongly. Points within 0.03 of it on either side are therefore
                // left out: only those clearly inside or clearly outside are checked.
                if (InsideHull(hull, p, 0.03f))
                {
                    EXPECT_TRUE(overBox) << x << " " << z;
                }
                else if (!InsideHull(hull, p, -0.03f))
                {
                    EXPECT_FALSE(overBox) << x << " " << z;
                }
            }
    }
    DynamicArray<Vector2f> points;
    // Seven corners do not make a box, so no points come out, even though the band covers
    // everything.
    BoxSlicePoints(box.corners, 7, -5.0f, 5.0f, points);
    EXPECT_TRUE(points.empty());
}

TEST(ObstacleShapes, OutlinePushesEdgesOutwardAndDepthMeasuresOverlap)
{
    const TestBox box(Vector3f(0, 1, 0), Vector3f(1.0f, 1.0f, 1.0f), TwoAxisRotation());
    DynamicArray<ObstacleEdge> edges;
    DynamicArray<Vector2f> outline;
    const int count = BoxObstacleOutline(edges, outline, box.corners, 0.5f, 1.5f, 0.25f);
    ASSERT_GT(count, 2);
    ASSERT_EQ(static_cast<size_t>(count), edges.size());
    ExpectPositiveTurns(outline);
    for (int i = 0; i < count; ++i)
    {
        const Vector2f& a = outline[i];
        const Vector2f& b = outline[(i + 1) % count];
        const Vector2f e = b - a;
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        // The inside normal used by InsideHull with its sign turned: the edge (0,0) to (0,1) has
        // the outward direction (-1, 0).
        const Vector2f outward(-e.y / length, e.x / length);
        // Both ends move by the same vector, so an edge is shifted and not lengthened. The outline
        // itself stays where it was.
        EXPECT_TRUE(CompareApproximately2(a + outward * 0.25f, edges[i].start)) << i;
        EXPECT_TRUE(CompareApproximately2(b + outward * 0.25f, edges[i].end)) << i;
        // The pushed edge lies outside: the next hull point is on the other side.
        const Vector2f& c = outline[(i + 2) % count];
        EXPECT_LT((c.x - a.x) * outward.x + (c.y - a.y) * outward.y, 0.0f) << i;
    }

    // A band entirely above the box gives neither outline nor depth.
    EXPECT_EQ(0, BoxObstacleOutline(edges, outline, box.corners, 4.0f, 5.0f, 0.25f));
    // Starts at 1 so that the check for 0 proves the function writes the depth on a miss too.
    float depth = 1.0f;
    EXPECT_FALSE(BoxObstacleDepth(depth, box.corners, Vector3f(0, 4.5f, 0), 0.5f, 4.0f, 5.0f));
    EXPECT_EQ(0.0f, depth);
}

TEST(ObstacleShapes, DepthOfCirclesAroundAnUprightBox)
{
    // An upright square of half size 1: edges at x, z = +-1.
    const TestBox box(Vector3f(0, 1, 0), Vector3f(1.0f, 1.0f, 1.0f), Quaternionf::Identity());
    struct Case
    {
        Vector3f position;
        float radius;
        bool overlaps;
        float depth;
    };
    // The depth is the radius plus the distance to the nearest edge inside the box, or minus it
    // outside: 0.25 + 0.5 = 0.75, 0.5 - 0.2 = 0.3, and 0.2 - 0.1 = 0.1 at the z side.
    const Case cases[] = {
        {Vector3f(0.5f, 1, 0), 0.25f, true, 0.75f},  // inside: to the edge plus the radius
        {Vector3f(1.2f, 1, 0), 0.5f, true, 0.3f},    // outside, within the radius
        {Vector3f(2.0f, 1, 0), 0.5f, false, 0.0f},   // clear of the box
        {Vector3f(0, 1, -1.1f), 0.2f, true, 0.1f},   // another side
    };
    for (const Case& c : cases)
    {
        // No case expects -1, so a depth left unwritten would fail, including the one that misses.
        float depth = -1.0f;
        EXPECT_EQ(c.overlaps, BoxObstacleDepth(depth, box.corners, c.position, c.radius, 0.5f, 1.5f)) << c.position.x;
        EXPECT_NEAR(c.depth, depth, 1e-5f) << c.position.x;
    }
}

TEST(ObstacleShapes, CapsuleSlicesAsCircleOrSegment)
{
    // Radius 0.5, inner half length 0.5: the segment spans heights 0.5 to 1.5.
    const Vector3f center(0, 1, 0);
    const Vector3f extents(0.5f, 1.0f, 0.5f);
    Vector2f points[2];
    float radius = 0.0f;

    // Upright, band just above the top end: the cap gives one smaller circle.
    EXPECT_EQ(1, CapsuleSlice(points, radius, center, extents, Vector3f(0, 1, 0), 1.8f, 3.0f));
    EXPECT_EQ(Vector2f(0, 0), points[0]);
    // The band starts 0.3 above the segment's top end at 1.5, where the cap's radius is sqrt(0.25
    // - 0.09) = 0.4.
    EXPECT_NEAR(std::sqrt(0.25f - 0.09f), radius, 1e-6f);
    // Band beyond the cap: nothing.
    EXPECT_EQ(0, CapsuleSlice(points, radius, center, extents, Vector3f(0, 1, 0), 2.1f, 3.0f));
    // The capsule reaches from 0 to 2, so this band ends 0.1 below it.
    EXPECT_EQ(0, CapsuleSlice(points, radius, center, extents, Vector3f(0, 1, 0), -3.0f, -0.1f));

    // Tilted 45 degrees about z, band over the whole capsule: both segment ends.
    const float s = std::sqrt(0.5f);
    // Leans towards negative x as it rises, so the lower end lies at positive x. The checks below
    // find that end first.
    const Vector3f tilted(-s, s, 0);
    EXPECT_EQ(2, CapsuleSlice(points, radius, center, extents, tilted, -5.0f, 5.0f));
    EXPECT_FLOAT_EQ(0.5f, radius);
    EXPECT_NEAR(0.5f * s, points[0].x, 1e-6f);
    EXPECT_NEAR(-0.5f * s, points[1].x, 1e-6f);
    // A downward axis gives the same ends.
    Vector2f flipped[2];
    // The ends are ordered by height and not by the axis direction, so negating the axis changes
    // nothing.
    EXPECT_EQ(2, CapsuleSlice(flipped, radius, center, extents, -tilted, -5.0f, 5.0f));
    EXPECT_TRUE(CompareApproximately2(points[0], flipped[0]));
    EXPECT_TRUE(CompareApproximately2(points[1], flipped[1]));

    float depth = 0.0f;
    EXPECT_TRUE(
        CapsuleObstacleDepth(depth, center, extents, Vector3f(0, 1, 0), Vector3f(0.7f, 1, 0), 0.3f, 0.5f, 1.5f));
    // The radii add up to 0.5 + 0.3 = 0.8 and the centres are 0.7 apart, which leaves 0.1; at 0.9
    // apart there is no overlap.
    EXPECT_NEAR(0.1f, depth, 1e-6f);
    EXPECT_FALSE(
        CapsuleObstacleDepth(depth, center, extents, Vector3f(0, 1, 0), Vector3f(0.9f, 1, 0), 0.3f, 0.5f, 1.5f));
    // The circle sits right on the capsule's axis, but the band from 3 to 4 passes above its top
    // at 2.
    EXPECT_FALSE(CapsuleObstacleDepth(depth, center, extents, Vector3f(0, 1, 0), Vector3f(0, 1, 0), 0.3f, 3.0f, 4.0f));
}
