// The box's managed half: minimum and maximum, encapsulation, expansion,
// intersection of touching boxes, tolerant ==, rays, planes and texts.
#include <gtest/gtest.h>

#include "Managed/Engine/Bounds.h"
#include "Managed/Engine/Plane.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::Bounds;
using MoxelEngine::Plane;
using MoxelEngine::Vector3;
using valuetests::Box;
using valuetests::Text;

// Checks Bounds, Ray and Plane with small numbers whose results can be worked out by hand. Vectors
// are compared through Same, which boxes the expected value and asks Equals, while the tolerant ==
// of Bounds has its own test. Boxes are built from a centre and a full size but report extents,
// which are half the size.
bool Same(const Vector3& expected, const Vector3& actual) { return actual.Equals(Box(expected).Get()); }

TEST(BoundsGrowth, EncapsulatesPointsAndBoxesAndExpandsBothWays)
{
    Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    // The box spans -1 to 1 on each axis. The point moves only the x maximum, to 3, so the centre
    // moves to x = 1.
    box.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Same(Vector3(-1, -1, -1), box.min()));
    EXPECT_TRUE(Same(Vector3(3, 1, 1), box.max()));
    EXPECT_TRUE(Same(Vector3(1, 0, 0), box.center()));

    // This box spans 4 to 6 in y and lies within the first in x and z, so only the y maximum
    // grows.
    box.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(2, 2, 2)));
    EXPECT_TRUE(Same(Vector3(3, 6, 1), box.max()));

    Bounds grown(Vector3(0, 0, 0), Vector3(2, 2, 2));
    grown.Expand(2);
    EXPECT_TRUE(Same(Vector3(2, 2, 2), grown.extents()));
    // Amounts are added to the size, so extents change by half: 2 + 1, 2 + 0 and 2 - 1. A negative
    // amount shrinks the axis.
    grown.Expand(Vector3(2, 0, -2));
    EXPECT_TRUE(Same(Vector3(3, 2, 1), grown.extents()));

    Bounds edges(Vector3(0, 0, 0), Vector3(2, 2, 2));
    // The maximum stays at 1, so the box now spans 0 to 1 and its extents are 0.5.
    edges.set_min(Vector3(0, 0, 0));
    EXPECT_TRUE(Same(Vector3(0.5f, 0.5f, 0.5f), edges.extents()));
    edges.set_size(Vector3(4, 4, 4));
    EXPECT_TRUE(Same(Vector3(2, 2, 2), edges.extents()));
}

TEST(BoundsIntersects, CountsSharedFacesAndCornersAsIntersecting)
{
    // Spans -1 to 1. A box of the same size centred at x = 2 starts at 1 and shares a face; at
    // 2.001 it starts at 1.001 and leaves a gap.
    const Bounds unit(Vector3(0, 0, 0), Vector3(2, 2, 2));
    struct Case
    {
        Vector3 center;
        bool intersects;
    };
    const Case kCases[] = {
        {{2, 0, 0}, true}, {{2, 2, 2}, true}, {{2.001f, 0, 0}, false}, {{0, -2, 0}, true}, {{0, 0, 0}, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(Text(c.center.ToString()));
        EXPECT_EQ(c.intersects, unit.Intersects(Bounds(c.center, Vector3(2, 2, 2))));
    }
}

TEST(BoundsEquality, ToleratesCentresAndExtentsSeparately)
{
    const Bounds a(Vector3(1, 2, 3), Vector3(2, 2, 2));
    EXPECT_TRUE(a == Bounds(Vector3(1, 2, 3.000001f), Vector3(2, 2, 2)));
    EXPECT_TRUE(a != Bounds(Vector3(1, 2, 3), Vector3(2, 2, 2.001f)));
    // Equals is exact where == is tolerant, so the same pair of boxes gives opposite answers.
    EXPECT_FALSE(a.Equals(Box(Bounds(Vector3(1, 2, 3.000001f), Vector3(2, 2, 2))).Get()));
    EXPECT_EQ(a.center().GetHashCode() ^ (a.extents().GetHashCode() << 2), a.GetHashCode());
    EXPECT_EQ("Center: (1.0, 2.0, 3.0), Extents: (1.0, 1.0, 1.0)", Text(a.ToString()));
    EXPECT_EQ("Center: (1.00, 2.00, 3.00), Extents: (1.00, 1.00, 1.00)",
              Text(a.ToString(ostrac::String::Create("F2").Get())));
}

TEST(RaysAndPlanes, NormaliseDirectionsAndHitPlanesInFront)
{
    const MoxelEngine::Ray up(Vector3(0, 0, 0), Vector3(0, 3, 0));
    EXPECT_TRUE(Same(Vector3(0, 1, 0), up.direction()));
    EXPECT_TRUE(Same(Vector3(0, 2, 0), up.GetPoint(2)));
    EXPECT_EQ("Origin: (0.0, 0.0, 0.0), Dir: (0.0, 1.0, 0.0)", Text(up.ToString()));

    // Built from a normal and a point on the plane. The distance is the negated dot product of
    // both, here -5.
    const Plane plane(Vector3(0, 2, 0), Vector3(0, 5, 0));
    EXPECT_TRUE(Same(Vector3(0, 1, 0), plane.normal()));
    EXPECT_EQ(-5.0f, plane.distance());

    float enter = -1;
    EXPECT_TRUE(plane.Raycast(up, enter));
    EXPECT_EQ(5.0f, enter);
    // A ray parallel to the plane reports no hit and resets the distance to 0, overwriting the 5
    // from the call before.
    EXPECT_FALSE(plane.Raycast(MoxelEngine::Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)), enter));
    EXPECT_EQ(0.0f, enter);
    // Behind the origin: no hit, but the negative distance is written.
    EXPECT_FALSE(plane.Raycast(MoxelEngine::Ray(Vector3(0, 8, 0), Vector3(0, 1, 0)), enter));
    EXPECT_EQ(-3.0f, enter);
}
}  // namespace
