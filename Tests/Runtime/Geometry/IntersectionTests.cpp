// The touching rules of the box, sphere, ray, plane and triangle tests,
// each to its comparison operator, the rays along a face that a zero
// direction component used to decide by accident, barycentric coordinates
// in every projection plane and the closest point of a segment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Geometry/Intersection.h"

namespace
{
// Checks the intersection functions against tables of hand-worked cases, most of them on one
// shared box of half-size 1 around the origin, so its faces lie at -1 and 1. Each table pairs
// shapes with the expected answer, and a loop feeds every row to the function under test. Outputs
// are often filled beforehand with values such as 9, 99 or 123 that no case produces, so a call
// that must leave them alone can be told from one that writes. Radii and positions just either
// side of a limit pin down where a hit begins.
const AABB kUnitBox{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)};

// The extent is half the side, so Box(2, 0, 0, 1) spans x from 1 to 3 and shares the face x = 1
// with kUnitBox.
AABB Box(float x, float y, float z, float extent) { return AABB{Vector3f(x, y, z), Vector3f(extent, extent, extent)}; }

// Turns centre and half-size into corners, so that one table row can drive both box
// representations.
MinMaxAABB MinMax(const AABB& box) { return MinMaxAABB{box.center - box.extents, box.center + box.extents}; }

TEST(BoxTouching, EachTestHasItsOwnRule)
{
    struct Case
    {
        const char* name;
        AABB a, b;
        // strict is the answer of IntersectAABBAABB, for which touching is a miss; inclusive is
        // the answer of the other three functions, for which it is a hit.
        bool strict, inclusive;
    };
    // Half-sizes of 1 and 1 make centres 2 apart on an axis touch: 1.5 overlaps and 2.5 is apart.
    // The edge case touches on x and y at once.
    const Case cases[] = {
        {"sharing a face", kUnitBox, Box(2.0f, 0.0f, 0.0f, 1.0f), false, true},
        {"sharing an edge", kUnitBox, Box(2.0f, 2.0f, 0.0f, 1.0f), false, true},
        {"overlapping", kUnitBox, Box(1.5f, 0.0f, 0.0f, 1.0f), true, true},
        {"apart", kUnitBox, Box(2.5f, 0.0f, 0.0f, 1.0f), false, false},
        {"one inside the other", kUnitBox, Box(0.0f, 0.0f, 0.0f, 0.25f), true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.strict, IntersectAABBAABB(c.a, c.b));
        EXPECT_EQ(c.inclusive, IntersectAABBAABBInclusive(c.a, c.b));
        EXPECT_EQ(c.inclusive, IntersectMinMaxAABB(MinMax(c.a), MinMax(c.b)));
        // No overlap with kUnitBox can reach 9, so finding it still there after a miss shows that
        // the output was not written.
        MinMaxAABB overlap{Vector3f(9, 9, 9), Vector3f(9, 9, 9)};
        EXPECT_EQ(c.inclusive, IntersectionOfMinMaxAABB(MinMax(c.a), MinMax(c.b), overlap));
        if (!c.inclusive)
        {
            EXPECT_EQ(9.0f, overlap.min.x);
        }
    }
    MinMaxAABB overlap;
    // The second box spans x 0.5 to 2.5, y -0.5 to 1.5 and z -1 to 1. The overlap takes the larger
    // minimum and the smaller maximum on each axis. The assertion ends the test on a miss, before
    // the unset overlap is read.
    ASSERT_TRUE(IntersectionOfMinMaxAABB(MinMax(kUnitBox), MinMax(Box(1.5f, 0.5f, 0.0f, 1.0f)), overlap));
    EXPECT_EQ(Vector3f(0.5f, -0.5f, -1.0f), overlap.min);
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), overlap.max);

    // A sphere that only touches the box does not intersect it.
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, Sphere{Vector3f(3.0f, 0.0f, 0.0f), 2.0f}));
    // The centre at x = 3 is 2 away from the face at x = 1, so a radius of exactly 2 misses and a
    // slightly larger one hits.
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Sphere{Vector3f(3.0f, 0.0f, 0.0f), 2.001f}));
}

TEST(RayAgainstBox, EntersAtTheNearFaceAndMissesWhatLiesBehind)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        Ray ray;
        bool hits;
        // Multiples of the direction vector, not world distances: at direction 0.5 the faces 4 and
        // 6 away are reached at 8 and 12. Rows that miss leave these unused.
        float entry, exit;
    };
    // From inside, the entry lies behind the origin and stays negative: (-1 - 0.5) / 1 = -1.5,
    // with the exit at 0.5. On the diagonal each axis gives 1 / 0.57735 = 1.732 and 3 / 0.57735 =
    // 5.196. With no direction at all no axis sets a limit, hence the infinite range.
    const Case cases[] = {
        {"straight at a face", {Vector3f(-5, 0, 0), Vector3f(1, 0, 0)}, true, 4.0f, 6.0f},
        {"slow, straight at a face", {Vector3f(-5, 0, 0), Vector3f(0.5f, 0, 0)}, true, 8.0f, 12.0f},
        {"past the box", {Vector3f(-5, 1.5f, 0), Vector3f(1, 0, 0)}, false, 0, 0},
        {"box behind the origin", {Vector3f(5, 0, 0), Vector3f(1, 0, 0)}, false, 0, 0},
        {"from inside", {Vector3f(0.5f, 0, 0), Vector3f(1, 0, 0)}, true, -1.5f, 0.5f},
        {"diagonal to a corner",
         {Vector3f(-2, -2, -2), Vector3f(0.57735026f, 0.57735026f, 0.57735026f)},
         true,
         1.7320508f,
         5.196152f},
        // A zero component: on the slab's face the axis adds no limit; beyond it the ray misses.
        {"along the top face", {Vector3f(-5, 1, 0), Vector3f(1, 0, 0)}, true, 4.0f, 6.0f},
        {"along the bottom face, backwards", {Vector3f(5, -1, 0), Vector3f(-1, 0, 0)}, true, 4.0f, 6.0f},
        {"along a face edge", {Vector3f(-5, 1, 1), Vector3f(1, 0, 0)}, true, 4.0f, 6.0f},
        {"just above the top face", {Vector3f(-5, 1.0001f, 0), Vector3f(1, 0, 0)}, false, 0, 0},
        {"no direction, inside", {Vector3f(0, 0, 0), Vector3f(0, 0, 0)}, true, -infinity, infinity},
        {"no direction, outside", {Vector3f(3, 0, 0), Vector3f(0, 0, 0)}, false, 0, 0},
        {"not a number", {Vector3f(nan, 0, 0), Vector3f(1, 0, 0)}, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Two different markers, so that a miss which writes either output shows up below.
        float entry = 123.0f, exit = 456.0f;
        ASSERT_EQ(c.hits, IntersectRayAABB(c.ray, kUnitBox, &entry, &exit));
        float shortEntry = 123.0f;
        // The exit pointer may be omitted; the hit and the entry must then be the same as with it.
        EXPECT_EQ(c.hits, IntersectRayAABB(c.ray, kUnitBox, &shortEntry));
        if (!c.hits)
        {
            EXPECT_EQ(123.0f, entry);
            EXPECT_EQ(456.0f, exit);
            continue;
        }
        EXPECT_EQ(entry, shortEntry);
        // Infinity minus infinity is not a number, so a tolerance on the difference means nothing
        // here and the values are compared exactly.
        if (std::isinf(c.entry))
        {
            EXPECT_EQ(c.entry, entry);
            EXPECT_EQ(c.exit, exit);
        }
        else
        {
            EXPECT_NEAR(c.entry, entry, 1e-5f);
            EXPECT_NEAR(c.exit, exit, 1e-5f);
        }
    }
}

TEST(RayAgainstTriangle, HitsOnTheEdgesAndAtZeroDistance)
{
    // A right triangle in the plane z = 0: a point is inside while x and y are not negative and x
    // + y is at most 1. (0.75, 0.75) sums to 1.5 and falls outside.
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Ray ray;
        bool hits;
        float distance;
    };
    // The grazing ray would reach the triangle at (0.25, 0.25, 0) after a distance of 1, but its
    // determinant is only 5e-7 in size, so it counts as parallel. The rows with a NaN must miss
    // too.
    const Case cases[] = {
        {"through the middle", {Vector3f(0.25f, 0.25f, -2), Vector3f(0, 0, 1)}, true, 2.0f},
        {"from behind: both faces count", {Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, -1)}, true, 2.0f},
        {"through vertex a (u = v = 0)", {Vector3f(0, 0, -1), Vector3f(0, 0, 1)}, true, 1.0f},
        {"origin inside the triangle", {Vector3f(0.25f, 0.25f, 0), Vector3f(0, 0, 1)}, true, 0.0f},
        {"outside the hypotenuse", {Vector3f(0.75f, 0.75f, -1), Vector3f(0, 0, 1)}, false, 0},
        {"triangle behind the origin", {Vector3f(0.25f, 0.25f, 1), Vector3f(0, 0, 1)}, false, 0},
        {"parallel to the plane", {Vector3f(0.25f, 0.25f, 1), Vector3f(1, 0, 0)}, false, 0},
        {"grazing: |det| under the tolerance", {Vector3f(-0.75f, 0.25f, -5e-7f), Vector3f(1, 0, 5e-7f)}, false, 0},
        {"direction not a number", {Vector3f(0.25f, 0.25f, -2), Vector3f(0, 0, nan)}, false, 0},
        {"origin not a number", {Vector3f(nan, 0.25f, -2), Vector3f(0, 0, 1)}, false, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        float distance = 99.0f;
        EXPECT_EQ(test.hits, IntersectRayTriangle(test.ray, a, b, c, &distance));
        EXPECT_EQ(test.hits, IntersectRayTriangle(test.ray, a, b, c));
        // A miss must leave the 99 in place. Exact comparison works because the hit distances, 0,
        // 1 and 2, are represented exactly.
        EXPECT_EQ(test.hits ? test.distance : 99.0f, distance);
    }
    EXPECT_EQ(0.5f, TriangleArea3D(a, b, c));
}

TEST(RayAgainstPlane, ADistanceOfZeroIsWrittenButMisses)
{
    // The plane y = 0, facing up.
    const Plane floor{Vector3f(0, 1, 0), 0.0f};
    float distance = 99.0f;
    // A ray that starts on the plane gets its distance of 0 written, yet the result is false: only
    // a distance above zero is a hit.
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(2, 0, 0), Vector3f(0, 1, 0)}, floor, &distance));
    EXPECT_EQ(0.0f, distance);
    distance = 99.0f;
    // This ray runs parallel to the plane at height 1. There is no distance to report, so the
    // reset value must survive.
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(0, 1, 0), Vector3f(1, 0, 0)}, floor, &distance));
    EXPECT_EQ(99.0f, distance);
    // Height 3 at a speed of 2 gives 1.5: the distance counts direction lengths, and the direction
    // need not be normalised.
    EXPECT_TRUE(IntersectRayPlane(Ray{Vector3f(0, 3, 0), Vector3f(0, -2, 0)}, floor, &distance));
    EXPECT_EQ(1.5f, distance);
    // Moving away puts the plane behind the origin. The negative distance is still written, so a
    // caller must look at the result before using it.
    EXPECT_FALSE(IntersectRayPlane(Ray{Vector3f(0, 3, 0), Vector3f(0, 1, 0)}, floor, &distance));
    EXPECT_EQ(-3.0f, distance);

    Vector3f point(9, 9, 9);
    // Height goes from -1 to 3, so the crossing is a quarter of the way along, at (1, 0, 0).
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, -1, 0), Vector3f(1, 3, 0), floor, point));
    EXPECT_EQ(Vector3f(1, 0, 0), point);
    // Both ends above the plane, then a segment parallel to it: neither call may overwrite the
    // point of the earlier hit.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 1, 0), Vector3f(1, 3, 0), floor, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 1, 0), Vector3f(3, 1, 0), floor, point));
    EXPECT_EQ(Vector3f(1, 0, 0), point);
}

TEST(TransformedBoxAgainstSphere, UniformScaleTakesTheSphereIntoBoxSpace)
{
    // Extent 1 scaled by 2: the face at world x = 2; the sphere 5 beyond it.
    Matrix4x4f scaleTwo;
    scaleTwo.SetIdentity();
    scaleTwo.Get(0, 0) = scaleTwo.Get(1, 1) = scaleTwo.Get(2, 2) = 2.0f;
    constexpr int kUniformScale = 1;
    // In box space the centre is at 7 / 2 = 3.5, which is 2.5 beyond the face. Radius 4.9 becomes
    // 2.45 and falls short; 5.1 becomes 2.55 and reaches it.
    EXPECT_FALSE(IntersectTransformedAABBSphere(kUnitBox, scaleTwo, kUniformScale, Sphere{Vector3f(7, 0, 0), 4.9f}));
    EXPECT_TRUE(IntersectTransformedAABBSphere(kUnitBox, scaleTwo, kUniformScale, Sphere{Vector3f(7, 0, 0), 5.1f}));

    // The same box by non-uniform scale (2, 2, 1) takes the general path.
    Matrix4x4f flattened = scaleTwo;
    // The z faces move back to 1 while those of x and y stay at 2. The sphere at z = 3 below is
    // therefore 2 away; a z scale of 2 would leave only 1 and turn the miss at 1.9 into a hit.
    flattened.Get(2, 2) = 1.0f;
    constexpr int kNonUniformScale = 2;
    EXPECT_FALSE(
        IntersectTransformedAABBSphere(kUnitBox, flattened, kNonUniformScale, Sphere{Vector3f(7, 0, 0), 4.9f}));
    EXPECT_TRUE(IntersectTransformedAABBSphere(kUnitBox, flattened, kNonUniformScale, Sphere{Vector3f(7, 0, 0), 5.1f}));
    EXPECT_FALSE(
        IntersectTransformedAABBSphere(kUnitBox, flattened, kNonUniformScale, Sphere{Vector3f(0, 0, 3), 1.9f}));
    EXPECT_TRUE(IntersectTransformedAABBSphere(kUnitBox, flattened, kNonUniformScale, Sphere{Vector3f(0, 0, 3), 2.1f}));

    // Sheared axes: the distance beyond the slanted faces.
    Matrix4x4f sheared;
    sheared.SetIdentity();
    sheared.Get(0, 1) = 1.0f;
    // The same value as kNonUniformScale, so the sheared box goes down the general path as well.
    constexpr int kShearedScale = 2;
    EXPECT_TRUE(IntersectTransformedAABBSphere(kUnitBox, sheared, kShearedScale, Sphere{Vector3f(0, 0, 0), 0.1f}));
    // The limit expected here is 5 - 1 = 4, which the radii 3.9 and 4.1 enclose.
    EXPECT_FALSE(IntersectTransformedAABBSphere(kUnitBox, sheared, kShearedScale, Sphere{Vector3f(0, 5, 0), 3.9f}));
    EXPECT_TRUE(IntersectTransformedAABBSphere(kUnitBox, sheared, kShearedScale, Sphere{Vector3f(0, 5, 0), 4.1f}));
}

TEST(TriangleBarycentric, EveryProjectionPlaneGivesTheSameCoordinates)
{
    // The dropped axis must be one where the triangle's normal is not zero. The tied case has the
    // normal (-1, -1, 0): dropping z would flatten the triangle to a line.
    struct Case
    {
        const char* name;
        Vector3f a, b, c;
    };
    // Normals along z, x and y, one slanted with x largest, one reversed,
    // one with |x| and |y| tied.
    const Case cases[] = {
        {"flat in z", Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)},
        {"flat in x", Vector3f(3, 0, 0), Vector3f(3, 2, 0), Vector3f(3, 0, 2)},
        {"flat in y", Vector3f(0, -1, 0), Vector3f(0, -1, 2), Vector3f(2, -1, 0)},
        {"slanted", Vector3f(0, 0, 0), Vector3f(0.2f, 2, 0), Vector3f(0.3f, 0, 2)},
        {"reversed winding", Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(2, 0, 0)},
        {"tied x and y", Vector3f(0, 0, 0), Vector3f(1, -1, 0), Vector3f(0, 0, 1)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each set sums to 1: the three corners, a point inside, and one outside the triangle,
        // which has a negative weight.
        const Vector3f weights[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0.2f, 0.3f, 0.5f),
                                    Vector3f(-0.5f, 1.0f, 0.5f)};
        for (const Vector3f& expected : weights)
        {
            // Building the point from known weights gives the answer in advance: flat in z, (0.2,
            // 0.3, 0.5) yields (0.6, 1, 0).
            const Vector3f p = test.a * expected.x + test.b * expected.y + test.c * expected.z;
            const Vector3f found = TriangleBarycentric(test.a, test.b, test.c, p);
            EXPECT_NEAR(expected.x, found.x, 1e-5f);
            EXPECT_NEAR(expected.y, found.y, 1e-5f);
            EXPECT_NEAR(expected.z, found.z, 1e-5f);
        }
    }
    // A point off the plane is projected along the dropped axis.
    const Vector3f lifted =
        TriangleBarycentric(Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0), Vector3f(2, 0, 5));
    // Without z the point is (2, 0), exactly the second corner, so that corner takes the full
    // weight.
    EXPECT_FLOAT_EQ(0.0f, lifted.x);
    EXPECT_FLOAT_EQ(1.0f, lifted.y);
    EXPECT_FLOAT_EQ(0.0f, lifted.z);
    // Collinear corners have no plane: the first corner takes everything.
    const Vector3f degenerate =
        TriangleBarycentric(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(1, 1, 1));
    // The point equals the second corner, yet the first gets the weight: this is a fixed fallback,
    // not a computed position.
    EXPECT_EQ(1.0f, degenerate.x);
    EXPECT_EQ(0.0f, degenerate.y);
    EXPECT_EQ(0.0f, degenerate.z);
}

TEST(ClosestPointOnSegment, ClampsToTheEndsAndADegenerateSegmentGivesItsStart)
{
    struct Case
    {
        const char* name;
        Vector2f p, a, b, expected;
    };
    // The slanted row projects to 4 / 8 = 0.5 of the segment, giving (1, 1). Before the start the
    // fraction is -12 / 16, clamped to 0; past the end it is 36 / 16, clamped to 1.
    const Case cases[] = {
        {"beside the middle", Vector2f(2, 3), Vector2f(0, 0), Vector2f(4, 0), Vector2f(2, 0)},
        {"before the start", Vector2f(-3, 1), Vector2f(0, 0), Vector2f(4, 0), Vector2f(0, 0)},
        {"past the end", Vector2f(9, -1), Vector2f(0, 0), Vector2f(4, 0), Vector2f(4, 0)},
        {"slanted", Vector2f(0, 2), Vector2f(0, 0), Vector2f(2, 2), Vector2f(1, 1)},
        {"degenerate", Vector2f(5, 5), Vector2f(1, 2), Vector2f(1, 2), Vector2f(1, 2)},
        {"shorter than the tolerance", Vector2f(5, 5), Vector2f(1, 2), Vector2f(1, 2.000001f), Vector2f(1, 2)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const Vector2f found = ClosestPointOnSegment(test.p, test.a, test.b);
        // A NaN from dividing by a zero length would fail these comparisons too.
        EXPECT_NEAR(test.expected.x, found.x, 1e-5f);
        EXPECT_NEAR(test.expected.y, found.y, 1e-5f);
    }
}
}  // namespace
